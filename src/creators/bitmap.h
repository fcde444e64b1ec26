// SPDX-License-Identifier: GPL-3.0-or-later
// The monochrome bitmap PICPAK reads and the pages of 80x80 tiles it makes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>

namespace creators::picpak {

inline constexpr std::size_t kHeaderSize = 40;
inline constexpr std::uint32_t kTile = 80;  // pixels a side
inline constexpr std::uint32_t kTileRowBytes = 10;
inline constexpr std::uint32_t kTilesPerPage = 36;
inline constexpr std::uint32_t kMaxWidth = kTile * kTilesPerPage;               // 2880
inline constexpr std::uint32_t kRecordSize = 4 + kTile * kTileRowBytes;         // 804
inline constexpr std::size_t kPageBlockSize = 2 + kTilesPerPage * kRecordSize;  // 28946
// Heights from here on go beyond what a 16-bit header field could say.
inline constexpr std::uint64_t kLargeHeight = 65536;

using PageBlock = std::array<std::uint8_t, kPageBlockSize>;

struct Bitmap {
  std::uint64_t pixel_offset = 0;  // of the pixel data from the start of the file
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool top_down = false;  // rows stored top row first (negative height)

  // Bytes per stored row: the width rounded up to 32 bits; a width of 0 still
  // takes 4 bytes.
  std::uint64_t stride() const { return width == 0 ? 4 : (std::uint64_t{width} - 1) / 32 * 4 + 4; }
  // Where picture row y (0 at the top) begins in the file.
  std::uint64_t row_offset(std::uint64_t y) const {
    return pixel_offset + stride() * (top_down ? y : height - 1 - y);
  }
};

enum class HeaderVerdict { ok, not_bmp, not_monochrome, too_wide, rows_missing };

// Reads the header (the file's first bytes, up to 40; missing bytes count as 0).
// A bitmap whose rows do not all lie in the file is refused (rows_missing).
HeaderVerdict read_header(std::span<const std::uint8_t> header, std::uint64_t file_length, Bitmap* bitmap);

struct Geometry {
  std::uint32_t tile_columns = 1;   // TC
  std::uint64_t tile_rows = 1;      // TR
  std::uint32_t rows_per_page = 1;  // K
  std::uint64_t pages = 1;          // G
};

// For a width of at most 2880 pixels.
Geometry geometry(const Bitmap& bitmap);

// Delivers up to n bytes from the file offset into dst; fewer past the end.
using ReadAt = std::function<std::size_t(std::uint64_t offset, std::uint8_t* dst, std::size_t n)>;

// Builds the page block of page p: TC, then 36 tile records of 80 x 80 pixels.
void build_page(const Bitmap& bitmap, const Geometry& geometry, std::uint64_t page, const ReadAt& read_at,
                PageBlock* block);

// Whether any tile of the page block holds a set bit, a black pixel on the
// organiser: a page without one shows nothing and is not made.
bool page_has_black(const PageBlock& block);

}  // namespace creators::picpak
