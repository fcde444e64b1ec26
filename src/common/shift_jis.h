// The one fact about Shift-JIS bytes that the creators, the converters and the
// tools share; converting between codes is the converters' business (iconv).
#pragma once

#include <cstdint>

namespace common {

// A byte that begins a two-byte character: 0x81 to 0x9F or 0xE0 to 0xFC.
constexpr bool is_shift_jis_lead(std::uint8_t b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

}  // namespace common
