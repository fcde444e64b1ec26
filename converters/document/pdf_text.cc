// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/document/pdf_text.h"

#include <limits>
#include <memory>

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include "src/common/html_escape.h"
#include "converters/document/xml_tree.h"

namespace conv {
namespace {

// poppler reports what it repairs on standard error; the converter says only
// its own one line.
void quiet(const std::string&, void*) {}

// to_utf8 gives a counted byte array with no closing zero, so the string is built from its range
// and not from a bare pointer.
std::string utf8_of(const poppler::ustring& text) {
  const poppler::byte_array bytes = text.to_utf8();
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

// substr clamps to the file's length, so a shorter file is searched whole. The marker must fit
// inside the window: offset 1019 is the last at which its five bytes do.
bool looks_like_pdf(std::string_view file) {
  return file.substr(0, 1024).find("%PDF-") != std::string_view::npos;
}

bool read_pdf(std::string_view file, DocumentText* document, std::string* error, std::size_t max_text) {
  if (!looks_like_pdf(file)) {
    *error = "not a PDF file";
    return false;
  }
  // poppler takes the length as an int, so this test must come before the cast below.
  if (file.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    *error = "PDF file larger than poppler reads (2 GiB)";
    return false;
  }
  poppler::set_debug_error_function(quiet, nullptr);
  // poppler reads from the caller's bytes without copying them, so they must stay in place as long
  // as pdf lives.
  const std::unique_ptr<poppler::document> pdf(
      poppler::document::load_from_raw_data(file.data(), static_cast<int>(file.size())));
  if (pdf == nullptr) {
    *error = "damaged PDF file";
    return false;
  }
  if (pdf->is_locked()) {
    *error = "encrypted PDF file";
    return false;
  }
  if (pdf->pages() <= 0) {
    *error = "PDF file without pages";
    return false;
  }
  // From here on document is written to: a refusal in the loop below leaves title and textless
  // set, but no page added.
  document->title = utf8_of(pdf->get_title());
  std::string html = "<html><body>";
  document->textless = true;
  for (int i = 0; i < pdf->pages(); ++i) {
    const std::unique_ptr<poppler::page> page(pdf->create_page(i));
    if (page == nullptr) continue;
    // An empty rectangle asks poppler for the whole page.
    const std::string text =
        utf8_of(page->text(poppler::rectf(), poppler::page::non_raw_non_physical_layout));
    if (text.find_first_not_of(" \t\r\n\f") != std::string::npos) document->textless = false;
    html += "<p>";
    std::size_t start = 0;
    // "A\n\nB" gives "A<br></p><p>B<br>": the second line feed finds end equal to start. A form
    // feed ends a line too.
    while (start < text.size()) {
      std::size_t end = text.find_first_of("\n\f", start);
      if (end == std::string::npos) end = text.size();
      // An empty line parts paragraphs; several, or one at the end, part nothing more.
      html += end == start ? "</p><p>"
                           : common::html_escape(std::string_view(text).substr(start, end - start)) + "<br>";
      start = end + 1;
    }
    html += "</p>";
    // The limit counts tags and escapes as well as text, and is tested after each page, so html
    // can pass it by one page before the refusal.
    if (html.size() > max_text) {
      *error = too_much_text(max_text);
      return false;
    }
  }
  add_page(document, html + "</body></html>");
  return true;
}

}  // namespace conv
