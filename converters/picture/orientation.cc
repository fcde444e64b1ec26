// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/picture/orientation.h"

#include <cstring>

#include "converters/picture/bmp_writer.h"

namespace conv {

// Turns a picture while writing it: write_bmp gets a callback that fills one output row, looking
// up the source pixel for each position. Orientation 1, and any value outside 1 to 8, goes
// straight to the plain writer.
bool write_oriented_bmp(const Picture& picture, int orientation, ByteSink* sink) {
  if (orientation < 2 || orientation > 8) return write_picture_bmp(picture, sink);
  const std::uint32_t w = picture.width, h = picture.height;
  // Orientations 5 to 8 exchange rows and columns, so a 3 x 2 picture comes out 2 x 3.
  const bool swapped = orientation >= 5;
  BmpLayout layout;
  layout.width = swapped ? h : w;
  layout.height = swapped ? w : h;
  layout.bits_per_pixel = picture.indexed() ? 8 : 24;
  layout.palette = picture.palette;
  const std::uint32_t bpp = picture.bytes_per_pixel();
  return write_bmp(
      layout,
      [&](std::uint32_t y, std::uint8_t* row) {
        for (std::uint32_t x = 0; x < layout.width; ++x) {
          std::uint32_t sx = x, sy = y;  // the source pixel shown at (x, y)
          switch (orientation) {
            case 2:
              sx = w - 1 - x;
              break;
            case 3:
              sx = w - 1 - x;
              sy = h - 1 - y;
              break;
            case 4:
              sy = h - 1 - y;
              break;
            case 5:
              sx = y;
              sy = x;
              break;
            // In a 3 x 2 picture, output (0, 0) takes source (0, 1), the bottom left pixel.
            case 6:
              sx = y;
              sy = h - 1 - x;
              break;
            case 7:
              sx = w - 1 - y;
              sy = h - 1 - x;
              break;
            case 8:
              sx = w - 1 - y;
              sy = x;
              break;
          }
          // The row step is the source width w, not layout.width, which differs once the sides are
          // swapped.
          const std::uint8_t* src = picture.pixels.data() + (std::size_t{sy} * w + sx) * bpp;
          std::memcpy(row + std::size_t{x} * bpp, src, bpp);
        }
      },
      sink);
}

}  // namespace conv
