// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding a stateless code one character at a time through iconv, with the
// characters of one and two bytes remembered, so that iconv is asked about each
// of them once a run and judges every byte as it would in one call over the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "converters/text/iconv_codec.h"
#include "converters/text/piece_scanner.h"
#include "converters/text/zero_table.h"

namespace conv {

class CharDecoder {
 public:
  // False with *error set (when error is given) when iconv cannot decode code.
  bool open(const char* code, std::string* error);
  bool ready() const { return cd_.ok(); }

  // A step for PieceScanner: decodes the character at p and gives it to
  // emit(char32_t); a byte that starts no character, and a character cut off at
  // the end of the text, give the geta mark.
  template <typename Emit>
  std::size_t step(const unsigned char* p, std::size_t n, bool at_end, Emit&& emit) {
    std::uint32_t e = single_[p[0]];
    if (e == 0) e = single_[p[0]] = look_up(p, 1);
    if (kind(e) == kLead && n >= 2) {
      std::uint32_t& pair = pairs_[p[0] << 8 | p[1]];
      if (pair == 0) pair = look_up(p, 2);
      e = pair;
    }
    switch (kind(e)) {
      case kOne:
        emit(static_cast<char32_t>(e & kCharMask));
        return 1;
      case kTwo:
        emit(static_cast<char32_t>(e & kCharMask));
        return 2;
      case kInvalid:
        emit(kGeta);
        return 1;
      default:
        break;
    }
    char32_t c;
    const std::size_t took = decode_one(p, n, at_end, &c);
    if (took != 0) emit(c);
    return took;
  }

 private:
  // What is remembered of a byte or a pair: its kind in the top byte, and the
  // character.
  static constexpr std::uint32_t kOne = 1, kTwo = 2, kInvalid = 3, kLead = 4, kAsk = 5;
  static constexpr std::uint32_t kCharMask = 0xFFFFFF;
  static std::uint32_t kind(std::uint32_t e) { return e >> 24; }

  std::uint32_t look_up(const unsigned char* p, std::size_t n);
  // Asks iconv about the character at p, every time.
  std::size_t decode_one(const unsigned char* p, std::size_t n, bool at_end, char32_t* c);

  Iconv cd_;
  std::uint32_t single_[256] = {};
  ZeroTable<std::uint32_t> pairs_;
};

}  // namespace conv
