// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/picture/exif_orientation.h"

#include <cstdint>

namespace conv {

// Walks the TIFF structure behind the mark: byte order, the number 42, the offset of the first
// directory, then its 12-byte entries until the orientation tag turns up. Offsets count from the
// TIFF header, not from the mark.
int exif_orientation(std::string_view app1) {
  constexpr std::string_view kExif("Exif\0\0", 6);
  if (app1.substr(0, kExif.size()) != kExif) return 1;
  const std::string_view tiff = app1.substr(kExif.size());
  if (tiff.size() < 8) return 1;
  const bool little = tiff[0] == 'I' && tiff[1] == 'I';
  if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) return 1;
  auto u16 = [&](std::size_t at) -> std::uint32_t {
    const auto a = static_cast<std::uint8_t>(tiff[at]), b = static_cast<std::uint8_t>(tiff[at + 1]);
    return little ? a | b << 8 : a << 8 | b;
  };
  auto u32 = [&](std::size_t at) {
    return little ? u16(at) | u16(at + 2) << 16 : u16(at) << 16 | u16(at + 2);
  };
  if (u16(2) != 42) return 1;
  // Held in 64 bits so that an offset near 2^32 cannot wrap round and pass the bounds checks.
  const std::uint64_t ifd = u32(4);
  if (ifd + 2 > tiff.size()) return 1;
  const std::uint32_t entries = u16(ifd);
  for (std::uint32_t i = 0; i < entries; ++i) {
    const std::uint64_t entry = ifd + 2 + 12ull * i;
    if (entry + 12 > tiff.size()) return 1;
    constexpr std::uint32_t kOrientationTag = 0x0112, kShort = 3;
    if (u16(entry) != kOrientationTag) continue;
    if (u16(entry + 2) != kShort || u32(entry + 4) != 1) return 1;
    // A single 16-bit value fills the first two of the field's four bytes in either byte order.
    const std::uint32_t value = u16(entry + 8);
    return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
  }
  return 1;
}

}  // namespace conv
