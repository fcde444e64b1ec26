// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/document/xml_tree.h"

#include <cstring>
#include <limits>

#include <libxml/SAX2.h>
#include <libxml/parser.h>

#include "converters/text/page_text.h"

namespace conv {

namespace {

// Parses XML held in memory, either into a whole tree or node by node, with the same options and
// depth bound, and looks up elements, attributes and text in the result. parse_xml hooks the
// parser's start handler to stop a tree that nests too deep, while read_xml_nodes tests the depth
// itself and lets its visitor steer. The bound also limits find_element and gather, which recurse
// once per level. node_namespace and node_name return views of strings the reader owns, whereas
// attribute and collapsed_text_of return copies.
struct ParserFree {
  void operator()(xmlParserCtxt* parser) const { xmlFreeParserCtxt(parser); }
};

// The tree's own start, then the kit's bound on its depth.
void start_element(void* context, const xmlChar* name, const xmlChar* prefix, const xmlChar* uri,
                   int namespaces, const xmlChar** namespace_list, int attributes, int defaulted,
                   const xmlChar** attribute_list) {
  auto* parser = static_cast<xmlParserCtxt*>(context);
  // libxml2's own handler must run first: it pushes the element, so nodeNr already counts it (1
  // for the root) and the 4097th level is the first refused.
  xmlSAX2StartElementNs(context, name, prefix, uri, namespaces, namespace_list, attributes, defaulted,
                        attribute_list);
  if (static_cast<std::size_t>(parser->nodeNr) > kMaxXmlDepth) {
    *static_cast<bool*>(parser->_private) = true;
    // Stopping sets disableSAX, as a fatal syntax error does; the flag behind _private is what
    // tells the two apart.
    xmlStopParser(parser);
  }
}

}  // namespace

bool parse_xml(std::string_view bytes, std::string_view part, XmlDoc* doc, std::string* error) {
  doc->reset();
  std::unique_ptr<xmlParserCtxt, ParserFree> parser(xmlNewParserCtxt());
  // The parser holds a pointer to this flag, so it must live until parsing is over.
  bool too_deep = false;
  if (parser != nullptr && bytes.size() <= static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    parser->sax->startElementNs = start_element;
    parser->_private = &too_deep;
    doc->reset(xmlCtxtReadMemory(parser.get(), bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                 kXmlOptions));
  }
  // Depth is asked first, because a stopped parser would also match the next branch. There, a
  // parser that could not be made leaves *doc null, which is tested before parser is dereferenced.
  if (too_deep) {
    *error =
        std::string(part) + ": nests its elements deeper than " + std::to_string(kMaxXmlDepth) + " levels";
  } else if (*doc == nullptr || parser->disableSAX != 0 || xmlDocGetRootElement(doc->get()) == nullptr) {
    *error = std::string(part) + ": not well-formed XML";
  } else {
    return true;
  }
  // A partial tree is dropped, so false comes with an empty doc.
  doc->reset();
  return false;
}

namespace {

struct ReaderFree {
  void operator()(xmlTextReader* reader) const { xmlFreeTextReader(reader); }
};

std::string_view text_of(const xmlChar* s) {
  return s == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(s));
}

}  // namespace

bool read_xml_nodes(std::string_view bytes, std::string_view part,
                    const std::function<NodeStep(xmlTextReader*)>& visit, std::string* error) {
  std::unique_ptr<xmlTextReader, ReaderFree> reader;
  if (bytes.size() <= static_cast<std::size_t>(std::numeric_limits<int>::max()))
    reader.reset(
        xmlReaderForMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, kXmlOptions));
  // The status is libxml2's: 1 for a node, 0 at the end, negative on an error. Input too long for
  // an int leaves reader null and counts as an error.
  int status = reader == nullptr ? -1 : xmlTextReaderRead(reader.get());
  // The reader counts depth from 0 and nodeNr counts from 1, so >= here and > in start_element
  // both refuse the 4097th level.
  while (status == 1) {
    // The root element stands at depth 0.
    if (xmlTextReaderNodeType(reader.get()) == XML_READER_TYPE_ELEMENT &&
        static_cast<std::size_t>(xmlTextReaderDepth(reader.get())) >= kMaxXmlDepth) {
      *error =
          std::string(part) + ": nests its elements deeper than " + std::to_string(kMaxXmlDepth) + " levels";
      return false;
    }
    const NodeStep step = visit(reader.get());
    // A visitor's fail takes the same way out as a parse error, while stop leaves status at 1 and
    // so ends in true, with the rest of the part unchecked.
    if (step == NodeStep::fail) status = -1;
    if (step == NodeStep::stop || step == NodeStep::fail) break;
    status = step == NodeStep::skip ? xmlTextReaderNext(reader.get()) : xmlTextReaderRead(reader.get());
  }
  if (status < 0) {
    *error = std::string(part) + ": not well-formed XML";
    return false;
  }
  return true;
}

std::string_view node_namespace(xmlTextReader* reader) {
  return text_of(xmlTextReaderConstNamespaceUri(reader));
}

std::string_view node_name(xmlTextReader* reader) { return text_of(xmlTextReaderConstLocalName(reader)); }

// Namespaces are compared by URI, so the prefix a part chose does not matter. An element without a
// namespace never matches.
bool is_element(const xmlNode* node, const char* ns, const char* name) {
  return node != nullptr && node->type == XML_ELEMENT_NODE &&
         std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0 && node->ns != nullptr &&
         node->ns->href != nullptr && std::strcmp(reinterpret_cast<const char*>(node->ns->href), ns) == 0;
}

const xmlNode* child_element(const xmlNode* node, const char* ns, const char* name) {
  if (node == nullptr) return nullptr;
  for (const xmlNode* c = node->children; c != nullptr; c = c->next)
    if (is_element(c, ns, name)) return c;
  return nullptr;
}

// Depth first, a node before its children, so the first match in document order wins.
const xmlNode* find_element(const xmlNode* node, const char* ns, const char* name) {
  if (node == nullptr) return nullptr;
  if (is_element(node, ns, name)) return node;
  for (const xmlNode* c = node->children; c != nullptr; c = c->next)
    if (const xmlNode* found = find_element(c, ns, name)) return found;
  return nullptr;
}

// A missing attribute and an empty one give the same result. With a null ns, an attribute that has
// a namespace is not found.
std::string attribute(const xmlNode* node, const char* name, const char* ns) {
  const auto* n = reinterpret_cast<const xmlChar*>(name);
  xmlChar* value =
      ns == nullptr ? xmlGetNoNsProp(node, n) : xmlGetNsProp(node, n, reinterpret_cast<const xmlChar*>(ns));
  if (value == nullptr) return "";
  std::string out(reinterpret_cast<const char*>(value));
  // libxml2 allocated the value for the caller, so it is freed here once copied.
  xmlFree(value);
  return out;
}

namespace {

// Comments and processing instructions add nothing; "a<b>c</b>d" gathers as "acd".
void gather(const xmlNode* node, std::string* out) {
  for (const xmlNode* c = node->children; c != nullptr; c = c->next) {
    if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content != nullptr) {
      out->append(reinterpret_cast<const char*>(c->content));
    } else if (c->type == XML_ELEMENT_NODE) {
      gather(c, out);
    }
  }
}

}  // namespace

// Collapsing waits until the text is joined, so that blanks on both sides of a tag become one: "a
// <b> c</b>" gives "a c".
std::string collapsed_text_of(const xmlNode* node) {
  if (node == nullptr) return "";
  std::string raw;
  gather(node, &raw);
  return collapse_white_space(raw);
}

}  // namespace conv
