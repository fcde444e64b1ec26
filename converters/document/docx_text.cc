/*
 * Turns the main part of a Word package into a single HTML page and takes the title from the core
 * properties. Both parts are found through the package's relationships, with a usual name to fall
 * back on. BodyWriter walks the XML tree recursively and appends to one string, while its table
 * depth and open-list flag decide how a paragraph is wrapped. Faults in the main part fail the
 * read.
 */
#include "converters/document/docx_text.h"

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

// The body as HTML: paragraphs, list paragraphs as items, tables with their
// cells; deleted text, field codes and the fallback copies of drawings are left out.
class BodyWriter {
 public:
  // Closes a list that ran to the end of the body, then moves the buffer out, so call it once,
  // after the walk.
  std::string html() {
    close_list();
    return std::move(html_);
  }

  void walk(const xmlNode* node) {
    for (const xmlNode* c = node->children; c != nullptr; c = c->next) visit(c);
  }

 private:
  void visit(const xmlNode* n) {
    // Text nodes are passed over here; text gets in only through w:t. That is why field codes,
    // which sit in an element of another name, add nothing.
    if (n->type != XML_ELEMENT_NODE) return;
    if (is_element(n, kW, "t")) {
      html_ += common::html_escape(own_text(n));
    } else if (is_element(n, kW, "tab")) {
      html_ += ' ';
    } else if (is_element(n, kW, "br") || is_element(n, kW, "cr")) {
      html_ += "<br>";
    } else if (is_element(n, kW, "noBreakHyphen")) {
      html_ += '-';
    } else if (is_element(n, kW, "p")) {
      paragraph(n);
    } else if (is_element(n, kW, "tbl")) {
      // A list must end before the table starts, or the table would land inside the open ul.
      close_list();
      html_ += "<table>";
      // A depth rather than a flag, so that the end of a nested table does not end the cell rules
      // of the outer one.
      ++table_depth_;
      walk(n);
      --table_depth_;
      html_ += "</table>";
    } else if (is_element(n, kW, "tr")) {
      html_ += "<tr>";
      walk(n);
      html_ += "</tr>";
    } else if (is_element(n, kW, "tc")) {
      html_ += "<td>";
      walk(n);
      html_ += "</td>";
    } else if (!is_element(n, kW, "del") && !is_element(n, kW, "moveFrom") && !is_element(n, kW, "pPr") &&
               !is_element(n, kW, "rPr") && !is_element(n, kMc, "Fallback")) {
      // Other elements, such as runs and hyperlinks, are mere containers. The paragraph properties
      // are shut out above because their tab stops are w:tab elements too and would each add a
      // space.
      walk(n);
    }
  }

  static std::string own_text(const xmlNode* t) {
    std::string text;
    for (const xmlNode* c = t->children; c != nullptr; c = c->next)
      if (c->type == XML_TEXT_NODE && c->content != nullptr)
        text += reinterpret_cast<const char*>(c->content);
    return text;
  }

  void paragraph(const xmlNode* p) {
    if (table_depth_ > 0) {
      // The paragraphs of a cell stay on the cell's line.
      walk(p);
      // Keeps the words of two paragraphs in one cell apart.
      html_ += ' ';
      return;
    }
    const xmlNode* properties = child_element(p, kW, "pPr");
    if (child_element(properties, kW, "numPr") != nullptr) {
      // Word has no element around a list, so neighbouring list paragraphs share one ul that stays
      // open between calls: "socks" and "map" give one list of two items, closed by the next plain
      // paragraph or table.
      if (!in_list_) html_ += "<ul>";
      in_list_ = true;
      html_ += "<li>";
      walk(p);
      html_ += "</li>";
      return;
    }
    close_list();
    html_ += "<p>";
    walk(p);
    html_ += "</p>";
  }

  void close_list() {
    if (in_list_) html_ += "</ul>";
    in_list_ = false;
  }

  std::string html_;
  int table_depth_ = 0;
  bool in_list_ = false;
};

}  // namespace

// Looks only for the part, not into it. A zip with a broken word/document.xml still counts as
// DOCX, and read_docx then reports what is wrong.
bool is_docx(const ZipArchive& archive) { return archive.has(main_part(archive)); }

bool read_docx(const ZipArchive& archive, DocumentText* document, std::string* error) {
  const std::string part = main_part(archive);
  std::string xml;
  XmlDoc doc;
  if (!archive.read(part, &xml, error) || !parse_xml(xml, part, &doc, error)) return false;
  const xmlNode* root = xmlDocGetRootElement(doc.get());
  const xmlNode* body = child_element(root, kW, "body");
  if (!is_element(root, kW, "document") || body == nullptr) {
    *error = part + ": no word-processing document body";
    return false;
  }
  BodyWriter writer;
  writer.walk(body);
  document->pages.push_back("<html><body>" + writer.html() + "</body></html>");

  // A missing or damaged core-properties part only leaves the title empty.
  std::string core_name = package_target(archive, kCoreProperties), core, ignored;
  // Used when no relationship names the core properties.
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
