// Which character code a Japanese text is written in, judged from its bytes.
#pragma once

#include <cstddef>
#include <string_view>

namespace conv {

enum class TextCode {
  ascii,      // only bytes below 0x80: passes unchanged
  utf8,
  utf16le,
  utf16be,
  iso2022jp,  // 7-bit with JIS escapes
  euc_jp,
  shift_jis,  // Shift-JIS with the CP932 extensions
};

struct DetectedCode {
  TextCode code = TextCode::ascii;
  std::size_t bom_length = 0;  // bytes of byte-order mark to skip
};

// Looks at the whole text: a byte-order mark decides at once; then ISO-2022-JP
// escapes in 7-bit text, UTF-16 by its pattern of zero bytes, valid UTF-8, and
// last EUC-JP against Shift-JIS by which reading makes the more ordinary text.
DetectedCode detect_code(std::string_view text);

// The name iconv knows the code by.
const char* iconv_name(TextCode code);

}  // namespace conv
