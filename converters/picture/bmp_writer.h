// SPDX-License-Identifier: GPL-3.0-or-later
// Writes Windows bitmaps: BITMAPINFOHEADER, bottom row first, rows padded to
// 32 bits, as every BMP reader takes them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "converters/picture/byte_sink.h"
#include "converters/picture/monochrome.h"
#include "converters/picture/picture.h"

namespace conv {

struct BmpLayout {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint16_t bits_per_pixel = 24;  // 1 or 8 with a colour table, or 24
  std::vector<Rgb> palette;
};

// Fills row y of the picture (0 is the top row) in the stored form: 1 bit per
// pixel with the leftmost pixel in the high bit, one index byte, or B, G, R.
// The buffer holds one stored row of zero bytes when called.
using BmpRowSource = std::function<void(std::uint32_t y, std::uint8_t* row)>;

// False when the sink fails. Width and height must be at least 1 and below 2^31.
bool write_bmp(const BmpLayout& layout, const BmpRowSource& rows, ByteSink* sink);

// A picture as PICLODE and PHOLODE leave it: 8 bits with its colour table, or 24.
bool write_picture_bmp(const Picture& picture, ByteSink* sink);

// A one-bit picture as MONOCUT leaves it: colour 0 white, colour 1 black, pixel
// data at byte 62, bottom row first.
bool write_mono_bmp(const MonoPicture& picture, ByteSink* sink);

}  // namespace conv
