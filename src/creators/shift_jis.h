// The one Shift-JIS fact the creators need.
#pragma once

#include <cstdint>

namespace creators {

// A byte that begins a two-byte character: 0x81 to 0x9F or 0xE0 to 0xFC.
constexpr bool is_lead_byte(std::uint8_t b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

}  // namespace creators
