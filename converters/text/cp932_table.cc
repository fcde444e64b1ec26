// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/text/cp932_table.h"

#include <algorithm>

namespace conv {

// Without check_pairs, from_cp932_ stays unopened and pairs_ unallocated, so assigns() must not be
// called after such an open.
bool Cp932Table::open(std::string* error, bool check_pairs) {
  if (!to_cp932_.open("CP932", kUcs4, error)) return false;
  if (check_pairs && !from_cp932_.open(kUcs4, "CP932", error)) return false;
  encoded_ = zero_table<std::uint32_t>(0x10000);
  if (check_pairs) pairs_ = zero_table<std::uint8_t>(0x10000);
  if (encoded_ != nullptr && (!check_pairs || pairs_ != nullptr)) return true;
  *error = "out of memory for the CP932 table";
  return false;
}

// Packs the answer as kind << 16 | bytes: U+3042 encodes to 82 A0 and gives 0x282A0. No kind is 0,
// so a 0 in encoded_ can only mean not asked yet.
std::uint32_t Cp932Table::look_up(char32_t c) {
  char bytes[8];
  char* src = reinterpret_cast<char*>(&c);
  char* dst = bytes;
  std::size_t in_left = sizeof c, out_left = sizeof bytes;
  const bool done =
      iconv(to_cp932_.get(), &src, &in_left, &dst, &out_left) != static_cast<std::size_t>(-1) && in_left == 0;
  const std::size_t n = sizeof bytes - out_left;
  std::uint32_t e;
  if (done && n == 0) {
    e = kNothing << 16;
  } else if (done && n == 1) {
    e = 1u << 16 | static_cast<unsigned char>(bytes[0]);
  } else if (done && n == 2) {
    e = 2u << 16 | static_cast<unsigned char>(bytes[0]) << 8 | static_cast<unsigned char>(bytes[1]);
  } else if (shift_jis_reading(c)) {
    e = kReading << 16;
  } else {
    e = kGetaMark << 16 | static_cast<unsigned char>(kGetaCp932[0]) << 8 |
        static_cast<unsigned char>(kGetaCp932[1]);
  }
  // The table ends at U+FFFF; characters above it go through iconv each time encode() meets them.
  if (c < 0x10000) encoded_[c] = e;
  return e;
}

// Dereferences the reading unchecked: encode() comes here only for kReading, which look_up() gives
// only where a reading exists.
char* Cp932Table::read_as(char32_t c, char* at) {
  const std::string_view reading = *shift_jis_reading(c);
  ++replaced_.read;
  return std::copy(reading.begin(), reading.end(), at);
}

void Cp932Table::append(std::u32string_view text, std::string* out) {
  const std::size_t before = out->size();
  // encode() checks no bounds, so room for the longest result is taken first and the excess cut
  // off below.
  out->resize(before + kMaxCp932Bytes * text.size());
  char* at = out->data() + before;
  for (const char32_t c : text) at = encode(c, at);
  out->resize(static_cast<std::size_t>(at - out->data()));
}

bool Cp932Table::look_up_pair(unsigned code) {
  char pair[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
  char32_t c;
  char* src = pair;
  char* dst = reinterpret_cast<char*>(&c);
  std::size_t in_left = 2, out_left = sizeof c;
  // Clears any state an earlier refused pair left in the descriptor.
  iconv(from_cp932_.get(), nullptr, nullptr, nullptr, nullptr);
  // The pair must make exactly one character: for 0x4142, "A" alone fills c and a byte is left
  // over, so the answer is false.
  return iconv(from_cp932_.get(), &src, &in_left, &dst, &out_left) != static_cast<std::size_t>(-1) &&
         in_left == 0 && out_left == 0;
}

}  // namespace conv
