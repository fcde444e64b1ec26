#include "converters/text/html_to_text.h"

#include <limits>
#include <string>
#include <vector>

#include "converters/text/iconv_codec.h"
#include "converters/text/nkf_folding.h"
#include "converters/text/page_text.h"
#include "converters/text/shift_jis_wrap.h"
#include "converters/text/text_code.h"

namespace conv {
namespace {

bool utf8_to_cp932(std::string_view utf8, std::string* out, std::string* error) {
  std::u32string text;
  return decode_text(utf8, "UTF-8", &text, error) && encode_cp932(text, out, error);
}

}  // namespace

bool html_to_text(std::string_view page, std::size_t columns, std::string* out, std::string* error) {
  PageText laid_out;
  return lay_out_page(page, &laid_out, error) && page_to_shift_jis(laid_out, columns, out, error);
}

bool lay_out_page(std::string_view page, PageText* laid_out, std::string* error) {
  const DetectedCode code = detect_code(page);
  std::u32string text;
  if (!decode_text(page.substr(code.bom_length), iconv_name(code.code), &text, error)) return false;
  fold_for_shift_jis(&text);
  // A zero byte would end the parser's input early; browsers pass over them too.
  std::erase(text, U'\0');
  std::string utf8;
  if (!encode_utf8(text, &utf8, error)) return false;
  // The HTML parser counts its input in an int; a larger page would be cut short.
  if (utf8.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    *error = "page too large for the HTML parser (" + std::to_string(utf8.size()) + " bytes; at most 2 GiB)";
    return false;
  }
  *laid_out = page_text(utf8);
  return true;
}

bool page_to_shift_jis(const PageText& laid_out, std::size_t columns, std::string* out, std::string* error) {
  std::string title;
  if (!utf8_to_cp932(laid_out.title, &title, error)) return false;
  out->assign(kTitlePrefix);
  out->append(shift_jis_prefix(title, kMaxTitleBytes));
  out->append("\r\n");

  // All lines are converted in one go; the conversion keeps every line feed.
  std::string joined;
  for (const PageLine& line : laid_out.lines) joined += line.text + '\n';
  std::string body;
  if (!utf8_to_cp932(joined, &body, error)) return false;
  if (!laid_out.lines.empty()) out->append("\r\n");
  std::size_t start = 0;
  for (const PageLine& line : laid_out.lines) {
    const std::size_t end = body.find('\n', start);
    for (const std::string& piece :
         wrap_shift_jis(std::string_view(body).substr(start, end - start), columns, line.preformatted)) {
      out->append(piece);
      out->append("\r\n");
    }
    start = end + 1;
  }
  return true;
}

}  // namespace conv
