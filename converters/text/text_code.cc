// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/text/text_code.h"

#include "converters/text/utf8_char.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "src/common/shift_jis.h"

namespace conv {
namespace {

using Byte = unsigned char;

constexpr std::size_t kUtf16SampleBytes = 1 << 16;

bool has_high_byte(std::string_view t) {
  return ascii_run(reinterpret_cast<const Byte*>(t.data()), t.size()) < t.size();
}

// The escapes that switch ISO-2022-JP into a Japanese set: ESC $ @, ESC $ B,
// ESC $ ( D (JIS X 0212), ESC ( J (Roman) and ESC ( I (half-width kana).
std::size_t escape_step(const Byte* p, std::size_t n, bool at_end, bool* found) {
  if (p[0] != 0x1B) {
    const void* next = std::memchr(p, 0x1B, n);
    return next != nullptr ? static_cast<std::size_t>(static_cast<const Byte*>(next) - p) : n;
  }
  if (n < 3) return at_end ? n : 0;
  const Byte a = p[1], b = p[2];
  if ((a == '$' && (b == '@' || b == 'B' || b == '(')) || (a == '(' && (b == 'J' || b == 'I'))) *found = true;
  return 1;
}

// A character cut off at the end is not valid UTF-8 either.
std::size_t utf8_step(const Byte* p, std::size_t n, bool at_end, bool* valid) {
  std::size_t i = 0;
  while (i < n) {
    if (p[i] < 0x80) {
      i += ascii_run(p + i, n - i);
      continue;
    }
    char32_t c;
    const std::size_t length = utf8_char(p + i, n - i, &c);
    if (length == kUtf8Short && !at_end) break;
    if (length == 0 || length == kUtf8Short) {
      *valid = false;
      return n;
    }
    i += length;
  }
  return i;
}

// A UTF-16 code unit that ordinary text is made of.
bool is_ordinary_unit(std::uint32_t u) {
  return u == 0x09 || u == 0x0A || u == 0x0D || (u >= 0x20 && u <= 0x7E) || (u >= 0xA0 && u <= 0x52F) ||
         (u >= 0x2000 && u <= 0x27FF) || (u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xAC00 && u <= 0xD7AF) ||
         (u >= 0xD800 && u <= 0xDFFF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFFEF);
}

// How unusual the text looks when read in one code: a byte sequence that the
// code does not allow costs much, a rarely used kind of character costs a little.
// EUC-JP text read as Shift-JIS turns into runs of half-width kana, and Shift-JIS
// read as EUC-JP breaks on its trail bytes below 0xA1, so the cheaper reading is
// almost always the right one.
constexpr long kInvalidCost = 10;

// Each weighs as many characters as it has bytes for, as a PieceScanner step.
std::size_t shift_jis_step(const Byte* p, std::size_t n, bool at_end, long* cost) {
  long added = 0;
  std::size_t i = 0;
  while (i < n) {
    const Byte c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    if (c >= 0xA1 && c <= 0xDF) {
      added += 1;
      ++i;
      continue;
    }
    if (common::is_shift_jis_lead(c)) {
      if (i + 1 >= n) {
        if (!at_end) break;
      } else if (p[i + 1] >= 0x40 && p[i + 1] <= 0xFC && p[i + 1] != 0x7F) {
        i += 2;
        continue;
      }
    }
    added += kInvalidCost;
    ++i;
  }
  *cost += added;
  return i;
}

bool in_gr(Byte b) { return b >= 0xA1 && b <= 0xFE; }

std::size_t euc_jp_step(const Byte* p, std::size_t n, bool at_end, long* cost) {
  long added = 0;
  std::size_t i = 0;
  while (i < n) {
    const Byte c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    const std::size_t left = n - i;
    if (in_gr(c)) {
      if (left >= 2 && in_gr(p[i + 1])) {
        i += 2;
        continue;
      }
      if (left < 2 && !at_end) break;
    } else if (c == 0x8E) {
      if (left < 2 && !at_end) break;
      if (left >= 2 && p[i + 1] >= 0xA1 && p[i + 1] <= 0xDF) {
        added += 1;  // half-width kana
        i += 2;
        continue;
      }
    } else if (c == 0x8F) {
      if (left < 3 && !at_end) break;
      if (left >= 3 && in_gr(p[i + 1]) && in_gr(p[i + 2])) {
        added += 1;  // JIS X 0212
        i += 3;
        continue;
      }
    }
    added += kInvalidCost;
    ++i;
  }
  *cost += added;
  return i;
}

std::size_t bom_length(std::string_view t, TextCode* code) {
  if (t.size() >= 3 && t.substr(0, 3) == "\xEF\xBB\xBF") {
    *code = TextCode::utf8;
    return 3;
  }
  if (t.size() >= 2 && t.substr(0, 2) == "\xFF\xFE") {
    *code = TextCode::utf16le;
    return 2;
  }
  if (t.size() >= 2 && t.substr(0, 2) == "\xFE\xFF") {
    *code = TextCode::utf16be;
    return 2;
  }
  return 0;
}

}  // namespace

void CodeDetector::look_at_head(std::string_view piece) {
  head_.append(piece.substr(0, 3 - head_.size()));
  if (head_.size() < 3 && !ended_) return;
  head_done_ = true;
  bom_.bom_length = bom_length(head_, &bom_.code);
}

// The first 64 KiB, read as UTF-16 in both byte orders.
void CodeDetector::sample_utf16(std::string_view piece) {
  const std::size_t take = std::min(piece.size(), kUtf16SampleBytes - sampled_);
  for (std::size_t i = 0; i < take; ++i) {
    const auto b = static_cast<Byte>(piece[i]);
    if (odd_byte_ < 0) {
      odd_byte_ = b;
      continue;
    }
    const auto first = static_cast<std::uint32_t>(odd_byte_);
    ordinary_le_ += is_ordinary_unit(first | (b << 8));
    ordinary_be_ += is_ordinary_unit((first << 8) | b);
    odd_byte_ = -1;
  }
  sampled_ += take;
}

double CodeDetector::utf16_share(bool little_endian) const {
  const std::size_t units = sampled_ / 2;
  if (units == 0) return 0;
  return static_cast<double>(little_endian ? ordinary_le_ : ordinary_be_) / static_cast<double>(units);
}

// UTF-16 holds a zero byte in every ASCII character; other Japanese text holds
// none. A text padded with zero bytes reads as runs of U+0000 and fails the test.
constexpr double kUtf16Share = 0.9;

bool CodeDetector::utf16_settled() const { return sampled_ >= kUtf16SampleBytes || ended_; }

// The zero bytes UTF-16 holds: one in every ASCII character, two in a row where
// a character with a zero low byte (U+3000, 一) meets one with a zero high byte.
// Three or more in a row make a U+0000, which text holds only as padding (saved
// pages and files cut to a block size carry runs of them, also where pages were
// joined), and so do two or more that end the text; a text in any other code
// may carry such padding as well. One zero byte at the end is UTF-16LE's line end.
void CodeDetector::look_for_zero_bytes(std::string_view piece) {
  const auto* p = reinterpret_cast<const Byte*>(piece.data());
  const std::size_t n = piece.size();
  std::size_t i = 0;
  while (i < n) {
    if (zero_run_ == 0) {
      const void* zero = std::memchr(p + i, 0, n - i);
      if (zero == nullptr) return;
      i = static_cast<std::size_t>(static_cast<const Byte*>(zero) - p);
    }
    for (; i < n && p[i] == 0; ++i) ++zero_run_;
    if (i == n) return;  // the run may go on in the next piece
    if (zero_run_ <= 2) {
      utf16_zeros_ = true;
      return;
    }
    zero_run_ = 0;
  }
}

bool CodeDetector::zero_bytes_of_utf16() const { return utf16_zeros_ || (ended_ && zero_run_ == 1); }

bool CodeDetector::decided() const {
  if (head_done_ && bom_.bom_length != 0) return true;
  return utf16_zeros_ && utf16_settled() && std::max(utf16_share(true), utf16_share(false)) >= kUtf16Share;
}

void CodeDetector::start_weighing() {
  weighing_ = true;
  euc_cost_ = sjis_cost_ = 0;
  euc_scan_ = sjis_scan_ = PieceScanner();
}

void CodeDetector::look_at(std::string_view piece) {
  if (!head_done_) look_at_head(piece);
  if (decided()) return;
  if (!utf16_settled()) sample_utf16(piece);
  const bool utf16_possible =
      !utf16_settled() || std::max(utf16_share(true), utf16_share(false)) >= kUtf16Share;
  if (utf16_possible && !utf16_zeros_) look_for_zero_bytes(piece);
  const bool first_high = !high_byte_ && has_high_byte(piece);
  if (first_high) high_byte_ = true;
  if (!high_byte_) {
    escape_scan_.feed(piece, [this](const Byte* p, std::size_t n, bool end) {
      return escape_step(p, n, end, &jis_escape_);
    });
    return;
  }
  if (utf8_valid_) {
    utf8_scan_.feed(
        piece, [this](const Byte* p, std::size_t n, bool end) { return utf8_step(p, n, end, &utf8_valid_); });
    if (utf8_valid_) return;
    // The pieces before the first high byte weigh nothing; past it, the weighing
    // has to start from the beginning.
    if (first_high)
      start_weighing();
    else
      weigh_again_ = true;
  }
  if (weighing_) weigh(piece);
}

bool CodeDetector::wants_second_look() {
  ended_ = true;
  if (!head_done_) look_at_head({});
  if (decided()) return false;
  if (!high_byte_) {
    escape_scan_.finish(
        [this](const Byte* p, std::size_t n, bool end) { return escape_step(p, n, end, &jis_escape_); });
    return false;
  }
  if (utf8_valid_) {
    utf8_scan_.finish(
        [this](const Byte* p, std::size_t n, bool end) { return utf8_step(p, n, end, &utf8_valid_); });
    if (!utf8_valid_) weigh_again_ = true;
  }
  if (!weigh_again_) return false;
  weigh_again_ = false;
  start_weighing();
  return true;
}

void CodeDetector::weigh(std::string_view piece) {
  euc_scan_.feed(
      piece, [this](const Byte* p, std::size_t n, bool end) { return euc_jp_step(p, n, end, &euc_cost_); });
  sjis_scan_.feed(piece, [this](const Byte* p, std::size_t n, bool end) {
    return shift_jis_step(p, n, end, &sjis_cost_);
  });
}

DetectedCode CodeDetector::verdict() {
  if (!ended_) wants_second_look();
  if (bom_.bom_length != 0) return bom_;
  DetectedCode found;
  const double le = utf16_share(true), be = utf16_share(false);
  if (zero_bytes_of_utf16() && std::max(le, be) >= kUtf16Share) {
    found.code = le >= be ? TextCode::utf16le : TextCode::utf16be;
  } else if (!high_byte_) {
    found.code = jis_escape_ ? TextCode::iso2022jp : TextCode::ascii;
  } else if (utf8_valid_) {
    found.code = TextCode::utf8;
  } else {
    euc_scan_.finish(
        [this](const Byte* p, std::size_t n, bool end) { return euc_jp_step(p, n, end, &euc_cost_); });
    sjis_scan_.finish(
        [this](const Byte* p, std::size_t n, bool end) { return shift_jis_step(p, n, end, &sjis_cost_); });
    found.code = euc_cost_ < sjis_cost_ ? TextCode::euc_jp : TextCode::shift_jis;
  }
  return found;
}

DetectedCode detect_code(std::string_view text) {
  CodeDetector detector;
  detector.look_at(text);
  if (detector.wants_second_look()) detector.weigh(text);
  return detector.verdict();
}

const char* iconv_name(TextCode code) {
  switch (code) {
    case TextCode::ascii:
      return "ASCII";
    case TextCode::utf8:
      return "UTF-8";
    case TextCode::utf16le:
      return "UTF-16LE";
    case TextCode::utf16be:
      return "UTF-16BE";
    case TextCode::iso2022jp:
      return "ISO-2022-JP-2";
    case TextCode::euc_jp:
      return "EUC-JP-MS";
    case TextCode::shift_jis:
      return "CP932";
  }
  return "ASCII";
}

}  // namespace conv
