// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/text/sjis_text.h"

#include "converters/text/iconv_codec.h"

namespace conv {

// Decodes the bytes as CP932 and encodes them again as UTF-8; if either step fails, the input
// comes back unchanged.
std::string sjis_to_utf8(std::string_view sjis) {
  std::u32string text;
  std::string utf8, error;
  if (!conv::decode_text(sjis, "CP932", &text, &error, U'\uFFFD') || !conv::encode_utf8(text, &utf8, &error))
    return std::string(sjis);
  return utf8;
}

}  // namespace conv
