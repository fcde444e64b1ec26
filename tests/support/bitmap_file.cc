// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/bitmap_file.h"

namespace kit_test {

// Builds the file in memory in its on-disk order, headers, grey palette, then rows, with the sizes
// and offsets worked out first because the headers state them.
std::string bitmap_file(std::uint32_t width, std::uint32_t height, unsigned bits) {
  const std::uint32_t colours = bits <= 8 ? 1u << bits : 0;
  // Rows are padded to whole 4-byte units: 3 pixels at 24 bits are 72 bits, so 12 bytes.
  const std::uint32_t stride = (width * bits + 31) / 32 * 4;
  const std::uint32_t offset = 14 + 40 + 4 * colours;
  std::string file;
  const auto put = [&file](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) file.push_back(static_cast<char>(value >> (8 * i)));
  };
  file += "BM";
  put(offset + stride * height, 4);
  put(0, 4);
  put(offset, 4);
  put(40, 4);
  put(width, 4);
  put(height, 4);
  put(1, 2);
  put(bits, 2);
  put(0, 4);  // no compression
  put(stride * height, 4);
  put(2835, 4);
  put(2835, 4);
  put(colours, 4);
  put(0, 4);
  for (std::uint32_t i = 0; i < colours; ++i) {
    // Spreads the entries evenly from 0 to 255; 16 colours step by 17.
    const std::uint32_t grey = i * 255 / (colours - 1);
    put(grey | grey << 8 | grey << 16, 4);
  }
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < stride; ++x) file.push_back(static_cast<char>(x * 37 + y * 11));
  return file;
}

}  // namespace kit_test
