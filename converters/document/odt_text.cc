#include "converters/document/odt_text.h"

#include "src/common/html_escape.h"
#include "converters/document/xml_tree.h"

namespace conv {
namespace {

constexpr const char* kOffice = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr const char* kText = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr const char* kTable = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr const char* kDc = "http://purl.org/dc/elements/1.1/";

// The body as HTML. Notes, annotations and tracked deletions are left out, as
// they would break into the sentence they are anchored in.
class BodyWriter {
 public:
  std::string html() { return std::move(html_); }

  void walk(const xmlNode* node) {
    for (const xmlNode* c = node->children; c != nullptr; c = c->next) visit(c);
  }

 private:
  void visit(const xmlNode* n) {
    if (n->type == XML_TEXT_NODE && n->content != nullptr) {
      html_ += common::html_escape(reinterpret_cast<const char*>(n->content));
      return;
    }
    if (n->type != XML_ELEMENT_NODE) return;
    if (is_element(n, kText, "p") || is_element(n, kText, "h")) {
      // The paragraphs of a cell stay on the cell's line, those of a list item
      // on lines of the item.
      if (table_depth_ > 0 || item_depth_ > 0) {
        walk(n);
        html_ += table_depth_ > 0 ? " " : "<br>";
        return;
      }
      wrapped(n, "p");
    } else if (is_element(n, kText, "s") || is_element(n, kText, "tab")) {
      html_ += ' ';
    } else if (is_element(n, kText, "line-break")) {
      html_ += "<br>";
    } else if (is_element(n, kText, "list")) {
      wrapped(n, "ul");
    } else if (is_element(n, kText, "list-item") || is_element(n, kText, "list-header")) {
      ++item_depth_;
      wrapped(n, "li");
      --item_depth_;
    } else if (is_element(n, kTable, "table")) {
      const int items = item_depth_;
      item_depth_ = 0;
      ++table_depth_;
      wrapped(n, "table");
      --table_depth_;
      item_depth_ = items;
    } else if (is_element(n, kTable, "table-row")) {
      wrapped(n, "tr");
    } else if (is_element(n, kTable, "table-cell")) {
      wrapped(n, "td");
    } else if (!is_element(n, kText, "note") && !is_element(n, kOffice, "annotation") &&
               !is_element(n, kText, "tracked-changes") && !is_element(n, kTable, "covered-table-cell")) {
      walk(n);
    }
  }

  void wrapped(const xmlNode* n, const char* tag) {
    html_ += std::string("<") + tag + ">";
    walk(n);
    html_ += std::string("</") + tag + ">";
  }

  std::string html_;
  int table_depth_ = 0;
  int item_depth_ = 0;
};

}  // namespace

bool is_odt(const ZipArchive& archive) {
  std::string mimetype, ignored;
  return archive.read("mimetype", &mimetype, &ignored) &&
         mimetype.rfind("application/vnd.oasis.opendocument.text", 0) == 0;
}

bool read_odt(const ZipArchive& archive, DocumentText* document, std::string* error) {
  std::string xml;
  XmlDoc doc;
  if (!archive.read("content.xml", &xml, error) || !parse_xml(xml, "content.xml", &doc, error)) return false;
  const xmlNode* root = xmlDocGetRootElement(doc.get());
  const xmlNode* text = child_element(child_element(root, kOffice, "body"), kOffice, "text");
  if (!is_element(root, kOffice, "document-content") || text == nullptr) {
    *error = "content.xml: no text document body";
    return false;
  }
  BodyWriter writer;
  writer.walk(text);
  add_page(document, "<html><body>" + writer.html() + "</body></html>");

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
