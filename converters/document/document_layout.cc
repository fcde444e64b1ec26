/*
 * Lays out each page on its own, joins the results into one PageText, gives that a cleaned title
 * and hands it on for wrapping and encoding. The first step that fails ends the work, with its
 * message left in error.
 */
#include "converters/document/document_layout.h"

#include "converters/text/html_to_text.h"
#include "converters/text/iconv_codec.h"
#include "converters/text/nkf_folding.h"

namespace conv {
namespace {

// The title as the pages' text is: NKF's folding, white space collapsed, bytes
// that make no UTF-8 character as geta marks.
bool clean_title(std::string_view title, std::string* out, std::string* error) {
  std::u32string text;
  if (!decode_text(title, "UTF-8", &text, error)) return false;
  fold_for_shift_jis(&text);
  std::u32string collapsed;
  bool space = false;
  for (const char32_t c : text) {
    if (c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\f' || c == U'\0') {
      // A run of white space or NULs is only noted here and written as one space before the next
      // visible character, so both ends are trimmed: " a  b " gives "a b".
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
                      std::string* out, std::string* error) {
  PageText all;
  for (const std::string& page : document.pages) {
    PageText laid_out;
    if (!lay_out_page(page, &laid_out, error)) return false;
    if (!all.lines.empty() && !laid_out.lines.empty()) all.lines.push_back({});
    for (PageLine& line : laid_out.lines) all.lines.push_back(std::move(line));
  }
  if (!clean_title(document.title, &all.title, error)) return false;
  // A title of nothing but white space also cleans to nothing and so falls back.
  if (all.title.empty() && !clean_title(fallback_title, &all.title, error)) return false;
  return page_to_shift_jis(all, columns, out, error);
}

}  // namespace conv
