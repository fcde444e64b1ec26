// SPDX-License-Identifier: GPL-3.0-or-later
// One UTF-8 character as this kit takes it: no overlong forms, surrogates or
// values past U+10FFFF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace conv {

// Bytes given when the lead byte at p is good but its character is cut short.
inline constexpr std::size_t kUtf8Short = static_cast<std::size_t>(-1);

// The length of the valid character of at most 4 bytes at p (of n > 0 bytes),
// with its value in *c; 0 when the bytes make none; kUtf8Short when n bytes are
// too few to tell.
inline std::size_t utf8_char(const unsigned char* p, std::size_t n, char32_t* c) {
  const unsigned char b = p[0];
  if (b < 0x80) {
    *c = b;
    return 1;
  }
  std::size_t k;
  std::uint32_t cp;
  if (b >= 0xC2 && b <= 0xDF) {
    k = 1;
    cp = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    k = 2;
    cp = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    k = 3;
    cp = b & 0x07;
  } else
    return 0;
  if (n < k + 1) return kUtf8Short;
  for (std::size_t j = 1; j <= k; ++j) {
    if ((p[j] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (p[j] & 0x3F);
  }
  if ((k == 2 && cp < 0x800) || (k == 3 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  *c = cp;
  return k + 1;
}

// Appends c in UTF-8; a value that is no character (a surrogate, or past
// U+10FFFF) becomes the geta mark, as iconv's encoder would have it.
inline void append_utf8(char32_t c, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | c >> 6));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c >= 0xD800 && c <= 0xDFFF) {
    out->append("\xE3\x80\x93");
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | c >> 12));
    out->push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c <= 0x10FFFF) {
    out->push_back(static_cast<char>(0xF0 | c >> 18));
    out->push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->append("\xE3\x80\x93");
  }
}

}  // namespace conv
