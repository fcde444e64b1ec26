// SPDX-License-Identifier: GPL-3.0-or-later
// XML parts of documents, through libxml2: parsed without the network, without
// loading or expanding outside entities, with errors kept quiet.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlreader.h>

namespace conv {

struct XmlDocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using XmlDoc = std::unique_ptr<xmlDoc, XmlDocFree>;

// The deepest nesting of elements a part may have; the readers walk the tree
// recursively.
inline constexpr std::size_t kMaxXmlDepth = 4096;

// How the parts are parsed: without the network, quietly, and without
// libxml2's limits of 256 levels and 10 MB of text in one node, past which it
// stopped and the rest of the part was lost (the part's size is bounded by the
// archive's, its depth by kMaxXmlDepth).
inline constexpr int kXmlOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE;

// False with "<part>: not well-formed XML" when libxml2 cannot parse it, or
// with why when it nests deeper than kMaxXmlDepth.
bool parse_xml(std::string_view bytes, std::string_view part, XmlDoc* doc, std::string* error);

// What a node read by read_xml_nodes asks for next.
enum class NodeStep {
  read,  // the next node, inside this one if it is an element
  skip,  // past this element's end, its content unread
  stop,  // nothing further counts
  fail,  // the part is damaged
};

// Reads a part node by node through libxml2's reader, never as a whole tree,
// so that memory follows the text rather than the markup: each node (elements,
// their ends, text) goes to `visit`, which may look at it through the reader.
// False with "<part>: not well-formed XML" when libxml2 cannot read it, or with
// why when it nests deeper than kMaxXmlDepth.
bool read_xml_nodes(std::string_view bytes, std::string_view part,
                    const std::function<NodeStep(xmlTextReader*)>& visit, std::string* error);

// The namespace and local name of the reader's node (empty when it has none).
std::string_view node_namespace(xmlTextReader* reader);
std::string_view node_name(xmlTextReader* reader);

// Whether the node is an element of that namespace and local name.
bool is_element(const xmlNode* node, const char* ns, const char* name);

// The first child element of that namespace and name, or null.
const xmlNode* child_element(const xmlNode* node, const char* ns, const char* name);

// The first element of that namespace and name in the tree below node (node
// itself included), or null.
const xmlNode* find_element(const xmlNode* node, const char* ns, const char* name);

// The attribute of that local name (in the namespace, or without one when ns
// is null); empty when it is not there.
std::string attribute(const xmlNode* node, const char* name, const char* ns = nullptr);

// All text below the node, joined, white space runs collapsed to one blank and
// trimmed.
std::string collapsed_text_of(const xmlNode* node);

}  // namespace conv
