// SPDX-License-Identifier: GPL-3.0-or-later
// NKF's work: any Japanese text to Shift-JIS (CP932).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "converters/text/char_decoder.h"
#include "converters/text/cp932_table.h"
#include "converters/text/iconv_codec.h"
#include "converters/text/nkf_folding.h"
#include "converters/text/piece_scanner.h"
#include "converters/text/text_code.h"
#include "converters/text/text_stream.h"

namespace conv {

// Detects the code of `input` and converts it. ASCII passes byte for byte; line
// ends are kept whatever they are; a byte-order mark is dropped. *detected, when
// given, receives the code that was found.
bool convert_to_shift_jis(std::string_view input, std::string* out, std::string* error,
                          TextCode* detected = nullptr);

// Converts a text of a known code that comes in pieces, with every converter
// opened once for the whole text; the result is the same however the text is cut.
class ShiftJisConverter {
 public:
  bool start(const DetectedCode& code, std::string* error);
  // Appends the Shift-JIS of the next piece to *out.
  void feed(std::string_view piece, std::string* out);
  // The text ends: what was held back for the next piece goes out.
  void finish(std::string* out);
  // The characters CP932 lacks that the text held so far.
  const Cp932Table::Replaced& replaced() const { return cp932_.replaced(); }

 private:
  void convert(std::string_view piece, bool at_end, std::string* out);
  void scan(std::string_view piece, bool at_end);
  void decode(std::string_view piece, bool at_end);
  // Each writes at at_, which has room for two bytes for every byte it reads.
  void put(char32_t c);
  void flush_folder();
  void write(const unsigned char* p, std::size_t n);
  std::size_t shift_jis_step(const unsigned char* p, std::size_t n, bool at_end);
  std::size_t euc_jp_step(const unsigned char* p, std::size_t n, bool at_end);
  std::size_t utf8_step(const unsigned char* p, std::size_t n, bool at_end);

  TextCode code_ = TextCode::ascii;
  std::size_t mark_left_ = 0;  // bytes of byte-order mark still to drop
  Cp932Table cp932_;
  CharDecoder chars_;     // EUC-JP, and UTF-8 that is not valid
  PieceDecoder decoder_;  // UTF-16 and ISO-2022-JP
  ShiftJisFolder folder_;
  PieceScanner scan_;
  std::u32string decoded_;
  char* at_ = nullptr;
};

// Converts the text from `in` to `out` in pieces of piece_size bytes, so that
// memory does not grow with the text. When the first piece neither holds the
// whole text nor decides its code, the text is read once to detect it and again
// to convert it (a third time, to weigh EUC-JP against Shift-JIS, when it was
// valid UTF-8 beyond its first piece). The result is that of convert_to_shift_jis.
// *replaced, when given, receives the characters CP932 lacks that it held.
bool convert_stream_to_shift_jis(TextSource& in, const TextSink& out, std::size_t piece_size,
                                 std::string* error, TextCode* detected = nullptr,
                                 Cp932Table::Replaced* replaced = nullptr);

// The same once detect_stream_code has found the code of `in`: `first` is the
// piece it gave, `ended` whether the text ends with it; the text is not read
// again to detect its code.
bool convert_detected_stream(TextSource& in, const DetectedCode& code, std::string first, bool ended,
                             const TextSink& out, std::size_t piece_size, std::string* error,
                             Cp932Table::Replaced* replaced = nullptr);

}  // namespace conv
