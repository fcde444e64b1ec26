/*
 * Parses XML with libxml2 and looks things up in the tree. The nodes that the lookups take and
 * return belong to the XmlDoc that parse_xml fills, so they are valid only while it lives.
 * Attribute values and collected text are copied into strings and outlast it.
 */
#include "converters/document/xml_tree.h"

#include <cstring>
#include <limits>

#include <libxml/parser.h>

namespace conv {

bool parse_xml(std::string_view bytes, std::string_view part, XmlDoc* doc, std::string* error) {
  if (bytes.size() <= static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    doc->reset(xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                             XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  }
  // A tree without a root element is refused too, so after success the caller can count on a root.
  if (*doc == nullptr || xmlDocGetRootElement(doc->get()) == nullptr) {
    *error = std::string(part) + ": not well-formed XML";
    doc->reset();
    return false;
  }
  return true;
}

// An element without a namespace does not match, even when its name does.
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

// Searches depth first, in document order: a match deep below the first child wins over a
// shallower one in a later sibling.
const xmlNode* find_element(const xmlNode* node, const char* ns, const char* name) {
  if (node == nullptr) return nullptr;
  if (is_element(node, ns, name)) return node;
  for (const xmlNode* c = node->children; c != nullptr; c = c->next)
    if (const xmlNode* found = find_element(c, ns, name)) return found;
  return nullptr;
}

std::string attribute(const xmlNode* node, const char* name, const char* ns) {
  const auto* n = reinterpret_cast<const xmlChar*>(name);
  xmlChar* value =
      ns == nullptr ? xmlGetNoNsProp(node, n) : xmlGetNsProp(node, n, reinterpret_cast<const xmlChar*>(ns));
  if (value == nullptr) return "";
  std::string out(reinterpret_cast<const char*>(value));
  // libxml2 returns the value as an allocated copy, which must be released once it is in the
  // string.
  xmlFree(value);
  return out;
}

namespace {

void gather(const xmlNode* node, std::string* out) {
  for (const xmlNode* c = node->children; c != nullptr; c = c->next) {
    // Comments, processing instructions and entity reference nodes add nothing to the text.
    if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content != nullptr) {
      out->append(reinterpret_cast<const char*>(c->content));
    } else if (c->type == XML_ELEMENT_NODE) {
      gather(c, out);
    }
  }
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::string collapsed_text_of(const xmlNode* node) {
  if (node == nullptr) return "";
  std::string raw;
  gather(node, &raw);
  std::string out;
  bool space = false;
  for (const char c : raw) {
    if (is_space(c)) {
      // A blank is only noted here and written before the next visible character, so none is left
      // at either end: "  a \n b " gives "a b".
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

}  // namespace conv
