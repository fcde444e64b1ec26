// SPDX-License-Identifier: GPL-3.0-or-later
// The text of a PDF, DOCX, ODT or EPUB document, ready for the page layout that
// HTOX uses.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace conv {

// The most text one document may give: what its archive's members inflate to,
// and its pages as they are laid out (an EPUB chapter as often as its spine
// names it). A small file can claim far more (a zip member of a few bytes may
// inflate to gigabytes; a spine may name one chapter a thousand times).
inline constexpr std::size_t kMaxDocumentTextBytes = std::size_t{256} << 20;

struct DocumentText {
  std::string title;  // UTF-8; empty when the document names none
  // The document's text as HTML pages, each once: the chapters of an EPUB, one
  // page for the other kinds. Each is in any code NKF reads (the pages made
  // here are UTF-8).
  std::vector<std::string> pages;
  // The pages in the order they are laid out, as indices into pages: an EPUB's
  // spine order, where a chapter may come more than once.
  std::vector<std::size_t> reading_order;
  // A PDF none of whose pages holds text: a scan, or pages of drawings, whose
  // text would be its title alone (pdf_pages.h draws them instead).
  bool textless = false;
};

// Adds a page, laid out after those before it.
void add_page(DocumentText* document, std::string page);

// What a document refused for its size says: "more than 256 MiB of text, the
// most one document may hold".
std::string too_much_text(std::size_t limit);

// Reads the document, its kind told by its bytes, not by its name. False with a
// message for a file of another kind, or a damaged, encrypted or truncated one,
// or one that gives more than max_text bytes of text.
bool read_document(std::string_view file, DocumentText* document, std::string* error,
                   std::size_t max_text = kMaxDocumentTextBytes);

}  // namespace conv
