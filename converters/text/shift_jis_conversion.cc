#include "text/shift_jis_conversion.h"

#include "text/iconv_codec.h"
#include "text/nkf_folding.h"

namespace conv {
namespace {

bool is_half_width_kana(unsigned char c) { return c >= 0xA1 && c <= 0xDF; }

// Shift-JIS input is already in the code DOCPAK reads: every assigned character
// keeps its own bytes (CP932 has two codes for some NEC and IBM characters, and a
// round trip through Unicode would pick one). Only half-width kana are folded,
// and bytes that make no character become geta marks.
bool copy_shift_jis(std::string_view in, std::string* out, std::string* error) {
  const std::bitset<65536>& assigned = cp932_two_byte_codes();
  out->reserve(in.size());
  std::size_t i = 0;
  while (i < in.size()) {
    const auto c = static_cast<unsigned char>(in[i]);
    if (c < 0x80) {
      out->push_back(in[i++]);
    } else if (is_half_width_kana(c)) {
      std::u32string kana;
      for (; i < in.size() && is_half_width_kana(static_cast<unsigned char>(in[i])); ++i)
        kana.push_back(U'\uFF61' + (static_cast<unsigned char>(in[i]) - 0xA1));
      fold_for_shift_jis(&kana);
      if (!encode_cp932(kana, out, error)) return false;
    } else if (i + 1 < in.size() &&
               assigned[c << 8 | static_cast<unsigned char>(in[i + 1])]) {
      out->append(in.substr(i, 2));
      i += 2;
    } else {
      out->append(kGetaCp932);
      ++i;
    }
  }
  return true;
}

}  // namespace

bool convert_to_shift_jis(std::string_view input, std::string* out, std::string* error,
                          TextCode* detected) {
  const DetectedCode code = detect_code(input);
  if (detected != nullptr) *detected = code.code;
  out->clear();
  if (code.code == TextCode::ascii) {
    out->assign(input);
    return true;
  }
  if (code.code == TextCode::shift_jis) return copy_shift_jis(input, out, error);
  std::u32string text;
  text.reserve(input.size());
  if (!decode_text(input.substr(code.bom_length), iconv_name(code.code), &text, error))
    return false;
  fold_for_shift_jis(&text);
  out->reserve(input.size());
  return encode_cp932(text, out, error);
}

}  // namespace conv
