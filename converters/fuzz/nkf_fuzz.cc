// libFuzzer target: NKF's code detection and conversion to Shift-JIS. Beyond
// not crashing, the output must be well-formed CP932, ASCII must pass byte for
// byte, and no line end may be lost or made up.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "text/cp932_table.h"
#include "text/shift_jis_conversion.h"

namespace {

conv::Cp932Table& cp932() {
  static conv::Cp932Table table;
  static const bool opened = [] {
    std::string error;
    return table.open(&error);
  }();
  if (!opened) std::abort();
  return table;
}

// Every byte is ASCII, a half-width kana, or the lead of a two-byte code that
// CP932 assigns.
bool is_well_formed_cp932(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80 || (c >= 0xA1 && c <= 0xDF)) continue;
    if (i + 1 == text.size() || !cp932().assigns(c, static_cast<unsigned char>(text[i + 1])))
      return false;
    ++i;
  }
  return true;
}

bool is_utf16(conv::TextCode code) {
  return code == conv::TextCode::utf16le || code == conv::TextCode::utf16be;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string output, error;
  conv::TextCode code;
  if (!conv::convert_to_shift_jis(input, &output, &error, &code)) std::abort();
  if (code == conv::TextCode::ascii && output != input) std::abort();
  if (!is_well_formed_cp932(output)) std::abort();
  // In every code but UTF-16 a line feed is the byte 0x0A and no part of another
  // character, so the output holds exactly as many.
  if (!is_utf16(code) && std::count(output.begin(), output.end(), '\n') !=
                             std::count(input.begin(), input.end(), '\n'))
    std::abort();
  return 0;
}
