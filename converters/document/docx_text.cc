// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/document/docx_text.h"

#include <string_view>
#include <vector>

#include "src/common/html_escape.h"
#include "converters/document/xml_tree.h"

namespace conv {
namespace {

constexpr const char* kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr const char* kRels = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char* kCore = "http://schemas.openxmlformats.org/package/2006/metadata/core-properties";
constexpr const char* kDc = "http://purl.org/dc/elements/1.1/";
constexpr const char* kMc = "http://schemas.openxmlformats.org/markup-compatibility/2006";
constexpr std::string_view kOfficeDocument =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
constexpr std::string_view kCoreProperties =
    "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";

// The package's relationship of that type: its target as a member name.
std::string package_target(const ZipArchive& archive, std::string_view type) {
  // The result is empty alike when the relationships cannot be read, are not XML or hold no entry
  // of this type, so callers need only one check before they fall back. The first match wins.
  std::string rels, error;
  XmlDoc doc;
  if (!archive.read("_rels/.rels", &rels, &error) || !parse_xml(rels, "_rels/.rels", &doc, &error)) return "";
  for (const xmlNode* r = xmlDocGetRootElement(doc.get())->children; r != nullptr; r = r->next) {
    if (!is_element(r, kRels, "Relationship") || attribute(r, "Type") != type) continue;
    std::string target = attribute(r, "Target");
    // A target may be written from the package root, as "/word/document.xml", but member names
    // have no leading slash.
    if (!target.empty() && target[0] == '/') target.erase(0, 1);
    return target;
  }
  return "";
}

std::string main_part(const ZipArchive& archive) {
  const std::string target = package_target(archive, kOfficeDocument);
  return target.empty() ? "word/document.xml" : target;
}

bool named(std::string_view ns, std::string_view name, const char* want_ns, std::string_view want) {
  return name == want && ns == want_ns;
}

// The body as HTML: paragraphs, list paragraphs as items, tables with their
// cells; deleted text, field codes and the fallback copies of drawings are left
// out. The main part is read node by node, never as a whole tree: a document of
// millions of short paragraphs takes memory in proportion to its text.
class BodyWriter {
 public:
  // The HTML of the body; false with why when the part is no readable document.
  bool read(std::string_view xml, const std::string& part, std::string* html, std::string* error) {
    if (!read_xml_nodes(
            xml, part, [this](xmlTextReader* reader) { return node(reader); }, error))
      return false;
    if (!in_document_ || !body_seen_) {
      *error = part + ": no word-processing document body";
      return false;
    }
    close_list();
    *html = std::move(html_);
    return true;
  }

 private:
  enum class Kind { other, document, body, t, paragraph, cell_paragraph, table, row, cell };
  struct Open {
    Kind kind = Kind::other;
    bool opened = false;  // a paragraph: whether its start has been written
  };
  using Step = NodeStep;

  Step node(xmlTextReader* reader) {
    const int type = xmlTextReaderNodeType(reader);
    if (type == XML_READER_TYPE_END_ELEMENT) {
      end();
      return Step::read;
    }
    if (type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_WHITESPACE ||
        type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE) {
      if (!open_.empty() && open_.back().kind == Kind::t) {
        const xmlChar* value = xmlTextReaderConstValue(reader);
        if (value != nullptr) html_ += common::html_escape(reinterpret_cast<const char*>(value));
      }
      return Step::read;
    }
    if (type != XML_READER_TYPE_ELEMENT) return Step::read;
    const std::string_view ns = node_namespace(reader);
    const std::string_view name = node_name(reader);
    const bool empty = xmlTextReaderIsEmptyElement(reader) == 1;
    if (open_.empty()) {
      // The root: anything but a word-processing document holds no body.
      in_document_ = named(ns, name, kW, "document");
      if (!in_document_) return Step::stop;
      if (!empty) open_.push_back({Kind::document});
      return Step::read;
    }
    if (open_.size() == 1) {
      // Only the body's content is text; the document's other children are not.
      const bool body = !body_seen_ && named(ns, name, kW, "body");
      body_seen_ = body_seen_ || body;
      if (!body) return Step::skip;
      if (!empty) open_.push_back({Kind::body});
      return Step::read;
    }
    if (named(ns, name, kW, "pPr")) return properties(reader);
    start_paragraph_content();
    if (ns == kMc && name == "Fallback") return Step::skip;
    Kind kind = Kind::other;
    if (ns == kW) {
      if (name == "del" || name == "moveFrom" || name == "rPr") return Step::skip;
      if (name == "t") {
        kind = Kind::t;
      } else if (name == "tab") {
        html_ += ' ';
      } else if (name == "br" || name == "cr") {
        html_ += "<br>";
      } else if (name == "noBreakHyphen") {
        html_ += '-';
      } else if (name == "p") {
        kind = table_depth_ > 0 ? Kind::cell_paragraph : Kind::paragraph;
      } else if (name == "tbl") {
        close_list();
        html_ += "<table>";
        ++table_depth_;
        kind = Kind::table;
      } else if (name == "tr") {
        html_ += "<tr>";
        kind = Kind::row;
      } else if (name == "tc") {
        html_ += "<td>";
        kind = Kind::cell;
      }
    }
    open_.push_back({kind});
    // An empty element's end comes with its start.
    if (empty) end();
    return Step::read;
  }

  // A paragraph's properties say whether it is a list item; other properties
  // hold no text.
  Step properties(xmlTextReader* reader) {
    if (!open_.empty() && open_.back().kind == Kind::paragraph && !open_.back().opened) {
      const xmlNode* pPr = xmlTextReaderExpand(reader);
      if (pPr == nullptr) return Step::fail;
      start_paragraph(child_element(pPr, kW, "numPr") != nullptr);
    }
    return Step::skip;
  }

  // The first content of a paragraph that named no properties starts it plain.
  void start_paragraph_content() {
    if (!open_.empty() && open_.back().kind == Kind::paragraph && !open_.back().opened)
      start_paragraph(false);
  }

  void start_paragraph(bool list_item) {
    open_.back().opened = true;
    if (list_item) {
      if (!in_list_) html_ += "<ul>";
      in_list_ = true;
      html_ += "<li>";
      list_items_.push_back(true);
    } else {
      close_list();
      html_ += "<p>";
      list_items_.push_back(false);
    }
  }

  void end() {
    if (open_.empty()) return;
    if (open_.back().kind == Kind::paragraph && !open_.back().opened) start_paragraph(false);
    const Open open = open_.back();
    open_.pop_back();
    switch (open.kind) {
      case Kind::paragraph:
        html_ += list_items_.back() ? "</li>" : "</p>";
        list_items_.pop_back();
        break;
      case Kind::cell_paragraph:
        // The paragraphs of a cell stay on the cell's line.
        html_ += ' ';
        break;
      case Kind::table:
        --table_depth_;
        html_ += "</table>";
        break;
      case Kind::row:
        html_ += "</tr>";
        break;
      case Kind::cell:
        html_ += "</td>";
        break;
      default:
        break;
    }
  }

  void close_list() {
    if (in_list_) html_ += "</ul>";
    in_list_ = false;
  }

  std::string html_;
  std::vector<Open> open_;
  std::vector<bool> list_items_;  // of the open paragraphs, innermost last
  int table_depth_ = 0;
  bool in_list_ = false;
  bool in_document_ = false;
  bool body_seen_ = false;
};

}  // namespace

// Looks only for the part, not into it. A zip with a broken word/document.xml still counts as
// DOCX, and read_docx then reports what is wrong.
bool is_docx(const ZipArchive& archive) { return archive.has(main_part(archive)); }

bool read_docx(const ZipArchive& archive, DocumentText* document, std::string* error) {
  const std::string part = main_part(archive);
  std::string xml, html;
  BodyWriter writer;
  if (!archive.read(part, &xml, error) || !writer.read(xml, part, &html, error)) return false;
  xml = std::string();
  add_page(document, "<html><body>" + html + "</body></html>");

  // A missing or damaged core-properties part only leaves the title empty.
  std::string core_name = package_target(archive, kCoreProperties), core, ignored;
  if (core_name.empty()) core_name = "docProps/core.xml";
  XmlDoc core_doc;
  if (archive.read(core_name, &core, &ignored) && parse_xml(core, core_name, &core_doc, &ignored)) {
    const xmlNode* core_root = xmlDocGetRootElement(core_doc.get());
    if (is_element(core_root, kCore, "coreProperties"))
      document->title = collapsed_text_of(child_element(core_root, kDc, "title"));
  }
  return true;
}

}  // namespace conv
