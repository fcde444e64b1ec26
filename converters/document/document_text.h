// The text of a PDF, DOCX, ODT or EPUB document, ready for the page layout that
// HTOX uses.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace conv {

struct DocumentText {
  std::string title;  // UTF-8; empty when the document names none
  // The document's text as HTML pages, laid out one after another: the chapters
  // of an EPUB in the order of its spine, one page for the other kinds. Each is
  // in any code NKF reads (the pages made here are UTF-8).
  std::vector<std::string> pages;
  // A PDF none of whose pages holds text: a scan, or pages of drawings, whose
  // text would be its title alone (pdf_pages.h draws them instead).
  bool textless = false;
};

// Reads the document, its kind told by its bytes, not by its name. False with a
// message for a file of another kind, or a damaged, encrypted or truncated one.
bool read_document(std::string_view file, DocumentText* document, std::string* error);

}  // namespace conv
