// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures as the converters hold them in memory: top row first, rows packed.
#pragma once

#include <cstdint>
#include <vector>

namespace conv {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kWhite{255, 255, 255};

// Luma of a colour (ITU-R BT.601 weights), 0 black to 255 white.
inline std::uint8_t grey_of(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<std::uint8_t>((77 * r + 150 * g + 29 * b + 128) >> 8);
}
inline std::uint8_t grey_of(Rgb c) { return grey_of(c.r, c.g, c.b); }

// One byte per pixel, 0 black to 255 white.
struct GreyPicture {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> pixels;
};

// What PICLODE and PHOLODE write: a colour table and one index byte per pixel,
// or, when the colour table is empty, three bytes per pixel in the order a
// bitmap stores them (B, G, R), so rows go to the file as they are.
struct Picture {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<Rgb> palette;
  std::vector<std::uint8_t> pixels;

  bool indexed() const { return !palette.empty(); }
  std::uint32_t bytes_per_pixel() const { return indexed() ? 1 : 3; }
};

}  // namespace conv
