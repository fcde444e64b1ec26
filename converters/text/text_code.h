// SPDX-License-Identifier: GPL-3.0-or-later
// Which character code a Japanese text is written in, judged from its bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "converters/text/piece_scanner.h"

namespace conv {

enum class TextCode {
  ascii,  // only bytes below 0x80: passes unchanged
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

// Judges the code of a text given piece by piece as it is read: a byte-order mark
// decides at once; then UTF-16 by its pattern of zero bytes, ISO-2022-JP escapes
// in 7-bit text, valid UTF-8, and last EUC-JP against Shift-JIS by which reading
// makes the more ordinary text. Each test stops once its answer is known.
class CodeDetector {
 public:
  void look_at(std::string_view piece);
  // True once the verdict no longer depends on what follows.
  bool decided() const;
  // After the last piece: true when the text has to be given again, from its
  // start, to weigh() before verdict(). That is when it was valid UTF-8 beyond
  // the first piece, so that the weighing of EUC-JP against Shift-JIS, which only
  // a text that is not UTF-8 needs, began late.
  bool wants_second_look();
  void weigh(std::string_view piece);
  DetectedCode verdict();

 private:
  void look_at_head(std::string_view piece);
  void sample_utf16(std::string_view piece);
  double utf16_share(bool little_endian) const;
  bool utf16_settled() const;
  void look_for_zero_bytes(std::string_view piece);
  bool zero_bytes_of_utf16() const;
  void start_weighing();

  std::string head_;  // the first bytes, for the byte-order mark
  bool head_done_ = false;
  DetectedCode bom_;
  std::size_t sampled_ = 0;  // bytes of the UTF-16 sample seen (its first 64 KiB)
  int odd_byte_ = -1;        // a sample byte waiting for its partner
  std::size_t ordinary_le_ = 0, ordinary_be_ = 0;
  std::size_t zero_run_ = 0;  // zero bytes since the last other byte
  bool utf16_zeros_ = false;  // one or two zero bytes in a row, with another byte after them
  bool high_byte_ = false;
  bool jis_escape_ = false;
  bool utf8_valid_ = true;
  bool ended_ = false;
  bool weighing_ = false;
  bool weigh_again_ = false;
  long euc_cost_ = 0, sjis_cost_ = 0;
  PieceScanner escape_scan_, utf8_scan_, euc_scan_, sjis_scan_;
};

// The verdict on a whole text at once.
DetectedCode detect_code(std::string_view text);

// The name iconv knows the code by.
const char* iconv_name(TextCode code);

}  // namespace conv
