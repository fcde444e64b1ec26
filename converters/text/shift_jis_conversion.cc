// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/text/shift_jis_conversion.h"

#include <cstring>
#include <utility>

#include "converters/text/utf8_char.h"

namespace conv {
namespace {

bool is_half_width_kana(unsigned char c) { return c >= 0xA1 && c <= 0xDF; }

// No code gives more than two bytes of Shift-JIS for each byte it takes: a
// half-width kana of one byte (ISO-2022-JP, Shift-JIS) becomes a full-width one,
// and a byte that makes no character a geta mark.
constexpr std::size_t kMostOutPerByte = 2;
// Room for what is held back between pieces: a cut character of up to four bytes,
// each of which may yet become a geta mark, and a held kana.
constexpr std::size_t kHeldRoom = 2 * PieceScanner::kMaxChar + 2 + 16;

}  // namespace

bool ShiftJisConverter::start(const DetectedCode& code, std::string* error) {
  code_ = code.code;
  mark_left_ = code.bom_length;
  // Only what the code needs is opened: each converter iconv opens first loads
  // a module, and a short text's conversion is mostly its start.
  if (code_ == TextCode::ascii) return true;
  if (!cp932_.open(error, code_ == TextCode::shift_jis)) return false;
  switch (code_) {
    case TextCode::shift_jis:
      return true;
    case TextCode::utf8:
      return true;  // decoded here; iconv only for what is not valid (utf8_step)
    case TextCode::euc_jp:
      return chars_.open(iconv_name(code_), error);
    default:
      return decoder_.open(iconv_name(code_), error);
  }
}

void ShiftJisConverter::put(char32_t c) {
  if (folder_.passes(c)) {
    at_ = cp932_.encode(c, at_);
    return;
  }
  folder_.put(c, [this](char32_t folded) { at_ = cp932_.encode(folded, at_); });
}

void ShiftJisConverter::flush_folder() {
  folder_.flush([this](char32_t folded) { at_ = cp932_.encode(folded, at_); });
}

void ShiftJisConverter::write(const unsigned char* p, std::size_t n) {
  std::memcpy(at_, p, n);
  at_ += n;
}

// Shift-JIS input is already in the code DOCPAK reads: every assigned character
// keeps its own bytes (CP932 has two codes for some NEC and IBM characters, and a
// round trip through Unicode would pick one). Only half-width kana are folded,
// and bytes that make no character become geta marks.
std::size_t ShiftJisConverter::shift_jis_step(const unsigned char* p, std::size_t n, bool at_end) {
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = p[i];
    if (is_half_width_kana(c)) {
      put(U'\uFF61' + (c - 0xA1));
      ++i;
      continue;
    }
    flush_folder();
    if (c < 0x80) {
      const std::size_t run = ascii_run(p + i, n - i);
      write(p + i, run);
      i += run;
    } else if (i + 1 < n && cp932_.assigns(c, p[i + 1])) {
      write(p + i, 2);
      i += 2;
    } else if (i + 1 == n && !at_end) {
      break;
    } else {
      write(reinterpret_cast<const unsigned char*>(kGetaCp932.data()), kGetaCp932.size());
      ++i;
    }
  }
  return i;
}

std::size_t ShiftJisConverter::euc_jp_step(const unsigned char* p, std::size_t n, bool at_end) {
  std::size_t i = 0;
  while (i < n) {
    const std::size_t took = chars_.step(p + i, n - i, at_end, [this](char32_t c) { put(c); });
    if (took == 0) break;
    i += took;
  }
  return i;
}

// UTF-8 is decoded here; what is not valid UTF-8 (only after a byte-order mark,
// which decides without looking further) goes to iconv, to be judged as before.
// Its converter is opened at the first such byte, as valid text needs none;
// should iconv be unable to open it, each such byte is a geta mark.
std::size_t ShiftJisConverter::utf8_step(const unsigned char* p, std::size_t n, bool at_end) {
  std::size_t i = 0;
  while (i < n) {
    char32_t c;
    std::size_t took = utf8_char(p + i, n - i, &c);
    if (took != 0 && took != kUtf8Short) {
      put(c);
    } else if (chars_.ready() || chars_.open(iconv_name(code_), nullptr)) {
      took = chars_.step(p + i, n - i, at_end, [this](char32_t d) { put(d); });
    } else {
      put(kGeta);
      took = 1;
    }
    if (took == 0) break;
    i += took;
  }
  return i;
}

void ShiftJisConverter::scan(std::string_view piece, bool at_end) {
  auto step = [this](const unsigned char* p, std::size_t n, bool end) -> std::size_t {
    switch (code_) {
      case TextCode::shift_jis:
        return shift_jis_step(p, n, end);
      case TextCode::euc_jp:
        return euc_jp_step(p, n, end);
      default:
        return utf8_step(p, n, end);
    }
  };
  if (at_end)
    scan_.finish(step);
  else
    scan_.feed(piece, step);
}

void ShiftJisConverter::decode(std::string_view piece, bool at_end) {
  decoded_.clear();
  if (at_end)
    decoder_.finish(&decoded_);
  else
    decoder_.feed(piece, &decoded_);
  for (const char32_t c : decoded_) put(c);
}

void ShiftJisConverter::convert(std::string_view piece, bool at_end, std::string* out) {
  const std::size_t mark = std::min(mark_left_, piece.size());
  piece.remove_prefix(mark);
  mark_left_ -= mark;
  if (code_ == TextCode::ascii) {
    out->append(piece);
    return;
  }
  const std::size_t before = out->size();
  out->resize(before + kMostOutPerByte * piece.size() + kHeldRoom);
  at_ = out->data() + before;
  switch (code_) {
    case TextCode::shift_jis:
    case TextCode::euc_jp:
    case TextCode::utf8:
      scan(piece, at_end);
      break;
    default:
      decode(piece, at_end);
      break;
  }
  if (at_end) flush_folder();
  out->resize(static_cast<std::size_t>(at_ - out->data()));
}

void ShiftJisConverter::feed(std::string_view piece, std::string* out) { convert(piece, false, out); }

void ShiftJisConverter::finish(std::string* out) { convert({}, true, out); }

bool convert_to_shift_jis(std::string_view input, std::string* out, std::string* error, TextCode* detected) {
  const DetectedCode code = detect_code(input);
  if (detected != nullptr) *detected = code.code;
  out->clear();
  ShiftJisConverter converter;
  if (!converter.start(code, error)) return false;
  converter.feed(input, out);
  converter.finish(out);
  return true;
}

bool convert_stream_to_shift_jis(TextSource& in, const TextSink& out, std::size_t piece_size,
                                 std::string* error, TextCode* detected, Cp932Table::Replaced* replaced) {
  std::string piece;
  bool ended = false;
  DetectedCode code;
  if (!detect_stream_code(in, piece_size, &piece, &ended, &code, error)) return false;
  if (detected != nullptr) *detected = code.code;
  return convert_detected_stream(in, code, std::move(piece), ended, out, piece_size, error, replaced);
}

bool convert_detected_stream(TextSource& in, const DetectedCode& code, std::string piece, bool ended,
                             const TextSink& out, std::size_t piece_size, std::string* error,
                             Cp932Table::Replaced* replaced) {
  std::string result;
  ShiftJisConverter converter;
  if (!converter.start(code, error)) return false;
  for (;;) {
    result.clear();
    converter.feed(piece, &result);
    if (ended) converter.finish(&result);
    if (!result.empty() && !out(result, error)) return false;
    if (ended) {
      if (replaced != nullptr) *replaced = converter.replaced();
      return true;
    }
    if (!read_piece(in, piece_size, &piece, &ended, error)) return false;
  }
}

}  // namespace conv
