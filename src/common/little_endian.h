// SPDX-License-Identifier: GPL-3.0-or-later
// Little-endian fields of the organiser's files (add-ins, viewer images) and of
// the bitmaps the kit reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace common {

inline void put_u16(std::uint8_t* at, std::uint32_t v) {
  at[0] = static_cast<std::uint8_t>(v);
  at[1] = static_cast<std::uint8_t>(v >> 8);
}

inline void put_u32(std::uint8_t* at, std::uint32_t v) {
  put_u16(at, v & 0xFFFF);
  put_u16(at + 2, v >> 16);
}

inline std::uint32_t u16_at(std::span<const std::uint8_t> b, std::size_t at) {
  return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8;
}

inline std::uint32_t u32_at(std::span<const std::uint8_t> b, std::size_t at) {
  return u16_at(b, at) | u16_at(b, at + 2) << 16;
}

}  // namespace common
