// SPDX-License-Identifier: GPL-3.0-or-later
// CP932 as iconv knows it, asked once per character and remembered, for the
// converters that write or check Shift-JIS one character at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "converters/text/iconv_codec.h"
#include "converters/text/transliteration.h"
#include "converters/text/zero_table.h"

namespace conv {

class Cp932Table {
 public:
  // Opens the encoder, and the check of pairs only when asked for (Shift-JIS
  // input is checked, other text only encoded).
  bool open(std::string* error, bool check_pairs = true);

  // Writes the CP932 bytes of c at `at` (room for kMaxCp932Bytes); where CP932
  // lacks c, its reading (shift_jis_reading), else the geta mark. Gives the end
  // of what it wrote.
  char* encode(char32_t c, char* at) {
    const std::uint32_t known = c < 0x10000 ? encoded_[c] : 0;
    const std::uint32_t e = known != 0 ? known : look_up(c);
    const std::uint32_t kind = e >> 16;
    if (kind == kReading) return read_as(c, at);
    if (kind == kGetaMark) ++replaced_.lost;
    if (kind == 2 || kind == kGetaMark) *at++ = static_cast<char>(e >> 8 & 0xFF);
    if (kind != kNothing) *at++ = static_cast<char>(e & 0xFF);
    return at;
  }

  // Appends the CP932 bytes of the text to *out, each character as encode()
  // writes it.
  void append(std::u32string_view text, std::string* out);

  // The characters CP932 lacks that encode() was given so far.
  struct Replaced {
    long read = 0;  // written as their readings
    long lost = 0;  // written as the geta mark
  };
  const Replaced& replaced() const { return replaced_; }

  // Whether CP932 assigns a character to the two bytes lead, trail; only after
  // open with check_pairs.
  bool assigns(unsigned char lead, unsigned char trail) {
    const unsigned code = lead << 8 | trail;
    if (pairs_[code] == 0) pairs_[code] = look_up_pair(code) ? 1 : 2;
    return pairs_[code] == 1;
  }

 private:
  // Length in bytes (1 or 2, or kNothing) << 16 | the bytes; the geta mark where
  // CP932 has no code for c. iconv gives nothing for some characters (the tag
  // characters of plane 14), and so does this.
  static constexpr std::uint32_t kNothing = 3;
  static constexpr std::uint32_t kReading = 4;   // the bytes are shift_jis_reading(c)
  static constexpr std::uint32_t kGetaMark = 5;  // the geta mark, for a character CP932 lacks
  std::uint32_t look_up(char32_t c);
  char* read_as(char32_t c, char* at);
  bool look_up_pair(unsigned code);

  Iconv to_cp932_, from_cp932_;
  ZeroTable<std::uint32_t> encoded_;  // per BMP character; 0 until asked
  ZeroTable<std::uint8_t> pairs_;     // per pair: 0 until asked, 1 assigned, 2 not
  Replaced replaced_;
};

// The most bytes Cp932Table::encode writes for one character.
inline constexpr std::size_t kMaxCp932Bytes = kMaxReadingBytes;

}  // namespace conv
