// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/creators/bitmap.h"

#include <algorithm>
#include <cstring>

#include "src/common/little_endian.h"

namespace creators::picpak {

using common::put_u16;
using common::u32_at;

// Cuts a monochrome BMP into page blocks of 36 tiles. read_header must accept the bitmap first, as
// the later steps rely on its width limit; geometry then works out the pages, build_page fills one
// block through read_at, and page_has_black scans the result.
HeaderVerdict read_header(std::span<const std::uint8_t> header, std::uint64_t file_length, Bitmap* bitmap) {
  std::array<std::uint8_t, kHeaderSize> h{};
  std::copy_n(header.begin(), std::min(header.size(), h.size()), h.begin());
  if (h[0] != 'B' || h[1] != 'M') return HeaderVerdict::not_bmp;
  if (h[28] != 1) return HeaderVerdict::not_monochrome;

  // Every field is read whole; the height is signed, negative for top-down rows.
  bitmap->pixel_offset = u32_at(h, 10);
  bitmap->width = u32_at(h, 18);
  const auto height = static_cast<std::int32_t>(u32_at(h, 22));
  bitmap->top_down = height < 0;
  // Negating as unsigned also works for -2147483648, which has no positive signed counterpart.
  bitmap->height = height < 0 ? 0u - static_cast<std::uint32_t>(height) : static_cast<std::uint32_t>(height);
  if (bitmap->width > kMaxWidth) return HeaderVerdict::too_wide;
  // The rows must lie in the file; only the padding of the last row may be
  // missing, as some writers leave it out.
  if (bitmap->height > 0 && bitmap->pixel_offset + bitmap->stride() * (bitmap->height - 1) +
                                    (std::uint64_t{bitmap->width} + 7) / 8 >
                                file_length) {
    return HeaderVerdict::rows_missing;
  }
  return HeaderVerdict::ok;
}

Geometry geometry(const Bitmap& bitmap) {
  Geometry g;
  g.tile_columns = bitmap.width == 0 ? 1 : (bitmap.width - 1) / kTile + 1;
  g.tile_rows = bitmap.height == 0 ? 1 : (std::uint64_t{bitmap.height} - 1) / kTile + 1;
  // A width of 400 gives 5 columns and 36 / 5 = 7 rows, leaving one tile unused. The width limit
  // keeps this at 1 or more, which the next division needs.
  g.rows_per_page = kTilesPerPage / g.tile_columns;
  g.pages = (g.tile_rows - 1) / g.rows_per_page + 1;
  return g;
}

void build_page(const Bitmap& bitmap, const Geometry& g, std::uint64_t page, const ReadAt& read_at,
                PageBlock* block) {
  block->fill(0);
  put_u16(block->data(), g.tile_columns);
  for (std::uint32_t t = 0; t < kTilesPerPage; ++t) {
    // Unused tiles get their size as well.
    put_u16(block->data() + 2 + kRecordSize * t, kTile);
    put_u16(block->data() + 4 + kRecordSize * t, kTile);
  }

  // Only whole bytes of the width are taken.
  const std::uint32_t row_bytes = bitmap.width / 8;
  const std::uint64_t first_row = page * g.rows_per_page;
  std::uint32_t t = 0;
  for (std::uint64_t i = 0; i < g.rows_per_page && first_row + i < g.tile_rows; ++i) {
    const std::uint64_t y0 = (first_row + i) * kTile;
    // At height 1000, tile row 12 starts at 960 and gets 40 rows.
    const std::uint64_t rows =
        std::min<std::uint64_t>(kTile, bitmap.height - std::min<std::uint64_t>(y0, bitmap.height));
    for (std::uint32_t j = 0; j < g.tile_columns; ++j, ++t) {
      // Cannot wrap, as each column starts inside the width: 100 pixels are 12 bytes, so column 1
      // gets 2; 84 pixels are 10, so it gets none.
      const std::uint32_t n = std::min(kTileRowBytes, row_bytes - kTileRowBytes * j);
      std::uint8_t* pixels = block->data() + 6 + kRecordSize * t;
      for (std::uint64_t r = 0; r < rows && n > 0; ++r) {
        read_at(bitmap.row_offset(y0 + r) + kTileRowBytes * j, pixels + kTileRowBytes * r, n);
      }
    }
  }
}

bool page_has_black(const PageBlock& block) {
  for (std::uint32_t t = 0; t < kTilesPerPage; ++t) {
    // Skips the size fields, whose 80 would count as set bits.
    const std::uint8_t* pixels = block.data() + 6 + kRecordSize * t;
    if (std::any_of(pixels, pixels + kTile * kTileRowBytes, [](std::uint8_t b) { return b != 0; }))
      return true;
  }
  return false;
}

}  // namespace creators::picpak
