// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: NKF's code detection and conversion to Shift-JIS. Beyond
// not crashing, the output must be well-formed CP932, ASCII must pass byte for
// byte, and no line end may be lost or made up; and the streamed conversion
// NKF runs, in pieces as small as one byte, must give exactly the same text.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "converters/text/cp932_table.h"
#include "converters/text/shift_jis_conversion.h"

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
    if (i + 1 == text.size() || !cp932().assigns(c, static_cast<unsigned char>(text[i + 1]))) return false;
    ++i;
  }
  return true;
}

std::string streamed(std::string_view input, std::size_t piece_size) {
  conv::MemoryText source(input);
  std::string out, error;
  const conv::TextSink sink = conv::append_to(&out);
  if (!conv::convert_stream_to_shift_jis(source, sink, piece_size, &error)) std::abort();
  return out;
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
  if (!is_utf16(code) &&
      std::count(output.begin(), output.end(), '\n') != std::count(input.begin(), input.end(), '\n'))
    std::abort();
  // Pieces of 1 to 7 bytes cut every character somewhere; 64 cuts few.
  for (std::size_t piece : {1 + size % 7, std::size_t{64}}) {
    if (streamed(input, piece) != output) std::abort();
  }
  return 0;
}
