#include "text/text_code.h"

#include <algorithm>
#include <cstdint>

namespace conv {
namespace {

using Bytes = std::string_view;

std::uint8_t at(Bytes t, std::size_t i) { return static_cast<std::uint8_t>(t[i]); }

bool has_high_byte(Bytes t) {
  return std::any_of(t.begin(), t.end(), [](char c) { return (c & 0x80) != 0; });
}

// The escapes that switch ISO-2022-JP into a Japanese set: ESC $ @, ESC $ B,
// ESC $ ( D (JIS X 0212), ESC ( J (Roman) and ESC ( I (half-width kana).
bool has_jis_escape(Bytes t) {
  for (std::size_t i = 0; i + 2 < t.size(); ++i) {
    if (t[i] != '\x1b') continue;
    const char a = t[i + 1], b = t[i + 2];
    if (a == '$' && (b == '@' || b == 'B' || b == '(')) return true;
    if (a == '(' && (b == 'J' || b == 'I')) return true;
  }
  return false;
}

bool is_valid_utf8(Bytes t) {
  std::size_t i = 0;
  while (i < t.size()) {
    const std::uint8_t c = at(t, i);
    if (c < 0x80) { ++i; continue; }
    std::size_t n;
    std::uint32_t cp;
    if (c >= 0xC2 && c <= 0xDF) { n = 1; cp = c & 0x1F; }
    else if (c >= 0xE0 && c <= 0xEF) { n = 2; cp = c & 0x0F; }
    else if (c >= 0xF0 && c <= 0xF4) { n = 3; cp = c & 0x07; }
    else return false;
    if (i + n >= t.size()) return false;
    for (std::size_t k = 1; k <= n; ++k) {
      const std::uint8_t d = at(t, i + k);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += n + 1;
  }
  return true;
}

// A UTF-16 code unit that ordinary text is made of.
bool is_ordinary_unit(std::uint32_t u) {
  return u == 0x09 || u == 0x0A || u == 0x0D || (u >= 0x20 && u <= 0x7E) ||
         (u >= 0xA0 && u <= 0x52F) || (u >= 0x2000 && u <= 0x27FF) ||
         (u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xAC00 && u <= 0xD7AF) ||
         (u >= 0xD800 && u <= 0xDFFF) || (u >= 0xF900 && u <= 0xFAFF) ||
         (u >= 0xFF00 && u <= 0xFFEF);
}

// Share of ordinary units when the text is read as UTF-16 in one byte order.
double utf16_ordinary_share(Bytes t, bool little_endian) {
  const std::size_t units = t.size() / 2;
  if (units == 0) return 0;
  std::size_t ordinary = 0;
  for (std::size_t i = 0; i + 1 < t.size(); i += 2) {
    const std::uint32_t u = little_endian ? at(t, i) | (at(t, i + 1) << 8)
                                          : (at(t, i) << 8) | at(t, i + 1);
    ordinary += is_ordinary_unit(u);
  }
  return static_cast<double>(ordinary) / static_cast<double>(units);
}

// How unusual the text looks when read in one code: a byte sequence that the
// code does not allow costs much, a rarely used kind of character costs a little.
// EUC-JP text read as Shift-JIS turns into runs of half-width kana, and Shift-JIS
// read as EUC-JP breaks on its trail bytes below 0xA1, so the cheaper reading is
// almost always the right one.
constexpr long kInvalidCost = 10;

long shift_jis_cost(Bytes t) {
  long cost = 0;
  std::size_t i = 0;
  while (i < t.size()) {
    const std::uint8_t c = at(t, i);
    if (c < 0x80) { ++i; continue; }
    if (c >= 0xA1 && c <= 0xDF) { cost += 1; ++i; continue; }
    const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    if (lead && i + 1 < t.size()) {
      const std::uint8_t d = at(t, i + 1);
      if (d >= 0x40 && d <= 0xFC && d != 0x7F) { i += 2; continue; }
    }
    cost += kInvalidCost;
    ++i;
  }
  return cost;
}

long euc_jp_cost(Bytes t) {
  auto in_gr = [](std::uint8_t b) { return b >= 0xA1 && b <= 0xFE; };
  long cost = 0;
  std::size_t i = 0;
  while (i < t.size()) {
    const std::uint8_t c = at(t, i);
    if (c < 0x80) { ++i; continue; }
    if (in_gr(c) && i + 1 < t.size() && in_gr(at(t, i + 1))) { i += 2; continue; }
    if (c == 0x8E && i + 1 < t.size() && at(t, i + 1) >= 0xA1 && at(t, i + 1) <= 0xDF) {
      cost += 1;  // half-width kana
      i += 2;
      continue;
    }
    if (c == 0x8F && i + 2 < t.size() && in_gr(at(t, i + 1)) && in_gr(at(t, i + 2))) {
      cost += 1;  // JIS X 0212
      i += 3;
      continue;
    }
    cost += kInvalidCost;
    ++i;
  }
  return cost;
}

std::size_t bom_length(Bytes t, TextCode* code) {
  if (t.size() >= 3 && t.substr(0, 3) == "\xEF\xBB\xBF") { *code = TextCode::utf8; return 3; }
  if (t.size() >= 2 && t.substr(0, 2) == "\xFF\xFE") { *code = TextCode::utf16le; return 2; }
  if (t.size() >= 2 && t.substr(0, 2) == "\xFE\xFF") { *code = TextCode::utf16be; return 2; }
  return 0;
}

}  // namespace

DetectedCode detect_code(std::string_view text) {
  DetectedCode found;
  if ((found.bom_length = bom_length(text, &found.code)) != 0) return found;

  // UTF-16 holds a zero byte in every ASCII character; other Japanese text holds
  // none. A text padded with zero bytes reads as runs of U+0000 and fails the test.
  if (text.find('\0') != std::string_view::npos) {
    const Bytes sample = text.substr(0, 1 << 16);
    const double le = utf16_ordinary_share(sample, true);
    const double be = utf16_ordinary_share(sample, false);
    constexpr double kUtf16Share = 0.9;
    if (std::max(le, be) >= kUtf16Share) {
      found.code = le >= be ? TextCode::utf16le : TextCode::utf16be;
      return found;
    }
  }
  if (!has_high_byte(text)) {
    found.code = has_jis_escape(text) ? TextCode::iso2022jp : TextCode::ascii;
    return found;
  }
  if (is_valid_utf8(text)) {
    found.code = TextCode::utf8;
    return found;
  }
  found.code = euc_jp_cost(text) < shift_jis_cost(text) ? TextCode::euc_jp
                                                         : TextCode::shift_jis;
  return found;
}

const char* iconv_name(TextCode code) {
  switch (code) {
    case TextCode::ascii: return "ASCII";
    case TextCode::utf8: return "UTF-8";
    case TextCode::utf16le: return "UTF-16LE";
    case TextCode::utf16be: return "UTF-16BE";
    case TextCode::iso2022jp: return "ISO-2022-JP-2";
    case TextCode::euc_jp: return "EUC-JP-MS";
    case TextCode::shift_jis: return "CP932";
  }
  return "ASCII";
}

}  // namespace conv
