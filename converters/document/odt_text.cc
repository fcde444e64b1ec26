// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/document/odt_text.h"

#include <string_view>
#include <vector>

#include "src/common/html_escape.h"
#include "converters/document/xml_tree.h"

namespace conv {
namespace {

constexpr const char* kOffice = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr const char* kText = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr const char* kTable = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr const char* kDc = "http://purl.org/dc/elements/1.1/";

// The body as HTML. Notes, annotations and tracked deletions are left out, as
// they would break into the sentence they are anchored in. content.xml is read
// node by node, never as a whole tree, so that a document of millions of short
// paragraphs takes memory in proportion to its text.
class BodyWriter {
 public:
  // The HTML of office:text; false with why when the part holds none.
  bool read(std::string_view xml, std::string* html, std::string* error) {
    if (!read_xml_nodes(
            xml, kPart, [this](xmlTextReader* reader) { return node(reader); }, error))
      return false;
    if (!text_found_) {
      *error = std::string(kPart) + ": no text document body";
      return false;
    }
    *html = std::move(html_);
    return true;
  }

 private:
  static constexpr const char* kPart = "content.xml";
  // What an element's end writes or undoes.
  enum class End { nothing, tag, inner_paragraph, item, table };
  struct Open {
    End end = End::nothing;
    const char* tag = "";
    int items = 0;  // a table: the list items open around it
  };

  NodeStep node(xmlTextReader* reader) {
    const int type = xmlTextReaderNodeType(reader);
    if (type == XML_READER_TYPE_END_ELEMENT) {
      if (!in_text_) return NodeStep::read;
      // office:text's own end closes the text.
      if (open_.empty()) return NodeStep::stop;
      end();
      return NodeStep::read;
    }
    if (type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_WHITESPACE ||
        type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE) {
      const xmlChar* value = xmlTextReaderConstValue(reader);
      if (in_text_ && value != nullptr) html_ += common::html_escape(reinterpret_cast<const char*>(value));
      return NodeStep::read;
    }
    if (type != XML_READER_TYPE_ELEMENT) return NodeStep::read;
    const std::string_view ns = node_namespace(reader);
    const std::string_view name = node_name(reader);
    const bool empty = xmlTextReaderIsEmptyElement(reader) == 1;
    // The root, its first office:body and that one's first office:text lead to
    // the text; nothing else outside it counts, nor anything after it.
    if (!in_text_) {
      const int depth = xmlTextReaderDepth(reader);
      const char* path[] = {"document-content", "body", "text"};
      if (depth != level_ || depth > 2 || ns != kOffice || name != path[depth])
        return depth == 0 ? NodeStep::stop : NodeStep::skip;
      ++level_;
      if (level_ < 3) return NodeStep::read;
      text_found_ = true;
      in_text_ = !empty;
      return in_text_ ? NodeStep::read : NodeStep::stop;
    }
    Open open;
    if (ns == kText && (name == "p" || name == "h")) {
      // The paragraphs of a cell stay on the cell's line, those of a list item
      // on lines of the item.
      if (table_depth_ > 0 || item_depth_ > 0) {
        open.end = End::inner_paragraph;
      } else {
        open = start_tag("p");
      }
    } else if (ns == kText && (name == "s" || name == "tab")) {
      html_ += ' ';
      return NodeStep::skip;
    } else if (ns == kText && name == "line-break") {
      html_ += "<br>";
      return NodeStep::skip;
    } else if (ns == kText && name == "list") {
      open = start_tag("ul");
    } else if (ns == kText && (name == "list-item" || name == "list-header")) {
      ++item_depth_;
      open = start_tag("li");
      open.end = End::item;
    } else if (ns == kTable && name == "table") {
      open = start_tag("table");
      open.end = End::table;
      open.items = item_depth_;
      item_depth_ = 0;
      ++table_depth_;
    } else if (ns == kTable && name == "table-row") {
      open = start_tag("tr");
    } else if (ns == kTable && name == "table-cell") {
      open = start_tag("td");
    } else if ((ns == kText && (name == "note" || name == "tracked-changes")) ||
               (ns == kOffice && name == "annotation") || (ns == kTable && name == "covered-table-cell")) {
      return NodeStep::skip;
    }
    open_.push_back(open);
    // An empty element's end comes with its start.
    if (empty) end();
    return NodeStep::read;
  }

  Open start_tag(const char* tag) {
    html_ += std::string("<") + tag + ">";
    return {End::tag, tag, 0};
  }

  void end() {
    if (open_.empty()) return;
    const Open open = open_.back();
    open_.pop_back();
    switch (open.end) {
      case End::nothing:
        break;
      case End::inner_paragraph:
        html_ += table_depth_ > 0 ? " " : "<br>";
        break;
      case End::item:
        --item_depth_;
        html_ += std::string("</") + open.tag + ">";
        break;
      case End::table:
        --table_depth_;
        item_depth_ = open.items;
        html_ += std::string("</") + open.tag + ">";
        break;
      case End::tag:
        html_ += std::string("</") + open.tag + ">";
        break;
    }
  }

  std::string html_;
  std::vector<Open> open_;
  int level_ = 0;  // of the root, office:body and office:text, how many are open
  bool in_text_ = false;
  bool text_found_ = false;
  int table_depth_ = 0;
  int item_depth_ = 0;
};

}  // namespace

bool is_odt(const ZipArchive& archive) {
  std::string mimetype, ignored;
  // Only the start is compared, so the longer type of a text template passes, and so does a type
  // followed by a line end.
  return archive.read("mimetype", &mimetype, &ignored) &&
         mimetype.rfind("application/vnd.oasis.opendocument.text", 0) == 0;
}

bool read_odt(const ZipArchive& archive, DocumentText* document, std::string* error) {
  std::string xml, html;
  BodyWriter writer;
  if (!archive.read("content.xml", &xml, error) || !writer.read(xml, &html, error)) return false;
  xml = std::string();
  add_page(document, "<html><body>" + html + "</body></html>");

  // A missing or damaged meta.xml only leaves the title empty.
  std::string meta, ignored;
  XmlDoc meta_doc;
  if (archive.read("meta.xml", &meta, &ignored) && parse_xml(meta, "meta.xml", &meta_doc, &ignored)) {
    const xmlNode* info = child_element(xmlDocGetRootElement(meta_doc.get()), kOffice, "meta");
    document->title = collapsed_text_of(child_element(info, kDc, "title"));
  }
  return true;
}

}  // namespace conv
