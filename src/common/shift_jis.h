// SPDX-License-Identifier: GPL-3.0-or-later
// The one fact about Shift-JIS bytes that the creators, the converters and the
// tools share; converting between codes is the converters' business (iconv).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace common {

// A byte that begins a two-byte character: 0x81 to 0x9F or 0xE0 to 0xFC.
constexpr bool is_shift_jis_lead(std::uint8_t b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// True when the last byte of `bytes`, read character by character from the
// first, begins a two-byte character that the bytes cut off. A trail byte that
// lies in the lead range (the 0x9F of 0x88 0x9F) ends its character instead.
constexpr bool ends_inside_shift_jis_character(std::span<const std::uint8_t> bytes) {
  std::size_t i = 0;
  while (i + 1 < bytes.size()) i += is_shift_jis_lead(bytes[i]) ? 2 : 1;
  return i + 1 == bytes.size() && is_shift_jis_lead(bytes[i]);
}

}  // namespace common
