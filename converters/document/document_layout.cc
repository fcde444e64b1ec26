// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/document/document_layout.h"

#include "converters/document/markdown_text.h"
#include "converters/text/html_to_text.h"
#include "converters/text/iconv_codec.h"
#include "converters/text/nkf_folding.h"
#include "converters/text/text_code.h"

namespace conv {
namespace {

// The title as the pages' text is: NKF's folding, white space collapsed, bytes
// that make no UTF-8 character as geta marks.
bool clean_title(std::string_view title, std::string* out, std::string* error) {
  std::u32string text;
  if (!decode_text(title, "UTF-8", &text, error)) return false;
  fold_for_shift_jis(&text);
  std::u32string collapsed;
  // Set by white space and written out only before the next character, so a run becomes one space
  // and both ends are trimmed: "  Trip  plan " gives "Trip plan".
  bool space = false;
  for (const char32_t c : text) {
    if (c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\f' || c == U'\0') {
      space = !collapsed.empty();
      continue;
    }
    if (space) collapsed += U' ';
    space = false;
    collapsed += c;
  }
  out->clear();
  return encode_utf8(collapsed, out, error);
}

}  // namespace

bool document_to_text(const DocumentText& document, std::string_view fallback_title, std::size_t columns,
                      std::string* out, std::string* error, Cp932Table::Replaced* replaced) {
  // Each page is laid out once, however often it is read.
  std::vector<PageText> laid_out(document.pages.size());
  for (std::size_t i = 0; i < document.pages.size(); ++i)
    if (!lay_out_page(document.pages[i], &laid_out[i], error)) return false;
  // These point into laid_out, which must not grow from here on. A page that reading_order names
  // twice gives the same pointer twice; an index past the pages makes at() throw.
  std::vector<const PageText*> pages;
  for (const std::size_t i : document.reading_order) pages.push_back(&laid_out.at(i));
  std::string title;
  if (!clean_title(document.title, &title, error)) return false;
  // The test is on the cleaned title, so a title of nothing but white space also gives way to the
  // fallback.
  if (title.empty() && !clean_title(fallback_title, &title, error)) return false;
  // A failure up to this point leaves `out` as it was.
  out->clear();
  return pages_to_shift_jis(title, pages, columns, append_to(out), error, replaced);
}

bool markdown_to_text(std::string_view file, std::string_view fallback_title, std::size_t columns,
                      std::string* out, std::string* error, Cp932Table::Replaced* replaced) {
  const DetectedCode code = detect_code(file);
  std::u32string text;
  // The byte-order mark is cut off first, so that it does not reach the text as a character.
  if (!decode_text(file.substr(code.bom_length), iconv_name(code.code), &text, error)) return false;
  // The folding comes before the parsing, so markdown_text sees folded characters in the markup
  // and the title as well as in the body.
  fold_for_shift_jis(&text);
  std::string utf8;
  if (!encode_utf8(text, &utf8, error)) return false;
  PageText page = markdown_text(utf8);
  std::string title;
  if (!clean_title(page.title, &title, error)) return false;
  if (title.empty() && !clean_title(fallback_title, &title, error)) return false;
  out->clear();
  return pages_to_shift_jis(title, {&page}, columns, append_to(out), error, replaced);
}

}  // namespace conv
