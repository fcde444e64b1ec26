// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/creators/bitmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace creators::picpak {
namespace {

// Builds BMP files in memory from a known byte pattern, takes them through read_header, geometry
// and build_page, and compares the tiles with the same pattern. make_bmp writes the file, pages_of
// runs the steps in the order they need, and expect_tile works out each expected byte from the
// picture position. Other tests check the geometry figures and header verdicts by themselves.
std::uint8_t pattern(std::uint64_t y, std::uint64_t x) {
  // Rows and bytes have different factors, so a shift by one in either direction changes the
  // value. The 1 keeps the top left byte from looking like blank fill.
  return static_cast<std::uint8_t>(y * 7 + x * 13 + 1);
}

void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  // Lowest byte first, as BMP fields are stored.
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

struct BmpSpec {
  std::uint32_t width = 80;
  std::uint32_t height = 80;
  bool top_down = false;
  // 14 bytes of file header, 40 of info header and 8 for two palette entries.
  std::uint32_t offset = 62;
  std::uint16_t bits = 1;
};

// A BMP file whose row y (from the top), byte x holds pattern(y, x).
std::vector<std::uint8_t> make_bmp(const BmpSpec& s) {
  // Rows are padded to 32 bits: 100 pixels give 131 / 32 = 4 units, or 16 bytes.
  const std::uint64_t stride = s.width == 0 ? 4 : (s.width + 31) / 32 * 4;
  std::vector<std::uint8_t> b(s.offset + stride * s.height, 0);
  b[0] = 'B';
  b[1] = 'M';
  put32(b, 10, s.offset);
  put32(b, 14, 40);
  put32(b, 18, s.width);
  // A top-down picture is marked by a negative height, written here as its two's complement.
  put32(b, 22, s.top_down ? 0u - s.height : s.height);
  b[26] = 1;
  b[28] = static_cast<std::uint8_t>(s.bits);
  for (std::uint64_t y = 0; y < s.height; ++y) {
    // Bottom-up files store the last picture row first.
    const std::uint64_t stored = s.top_down ? y : s.height - 1 - y;
    // The padding carries the pattern too, so a tile that wrongly took padding bytes would not
    // pass as blank.
    for (std::uint64_t x = 0; x < stride; ++x) b[s.offset + stride * stored + x] = pattern(y, x);
  }
  return b;
}

struct Pages {
  Bitmap bitmap;
  Geometry geometry;
  std::vector<PageBlock> blocks;
};

Pages pages_of(const std::vector<std::uint8_t>& file) {
  Pages p;
  // EXPECT, because ASSERT needs a function that returns nothing. Only the first 40 bytes are
  // passed, but with the length of the whole file.
  EXPECT_EQ(
      read_header({file.data(), std::min<std::size_t>(file.size(), kHeaderSize)}, file.size(), &p.bitmap),
      HeaderVerdict::ok);
  p.geometry = geometry(p.bitmap);
  // Keeps to the ReadAt contract: nothing past the end, and a short count when the file ends
  // within the run.
  ReadAt read_at = [&file](std::uint64_t offset, std::uint8_t* dst, std::size_t n) {
    if (offset >= file.size()) return std::size_t{0};
    std::size_t take = std::min<std::size_t>(n, file.size() - offset);
    std::memcpy(dst, file.data() + offset, take);
    return take;
  };
  for (std::uint64_t page = 0; page < p.geometry.pages; ++page) {
    p.blocks.emplace_back();
    build_page(p.bitmap, p.geometry, page, read_at, &p.blocks.back());
  }
  return p;
}

// What tile t of a page must hold, worked out from the picture directly.
void expect_tile(const Pages& p, std::uint64_t page, std::uint32_t t) {
  const PageBlock& block = p.blocks[page];
  const std::uint32_t tc = p.geometry.tile_columns;
  // q is the tile row within the whole picture, j the tile column.
  const std::uint64_t q = page * p.geometry.rows_per_page + t / tc;
  const std::uint32_t j = t % tc;
  const std::uint8_t* record = block.data() + 2 + kRecordSize * t;
  ASSERT_EQ(record[0] | record[1] << 8, 80);
  ASSERT_EQ(record[2] | record[3] << 8, 80);
  // Tiles left over after the last full row must be blank: at 5 columns and 7 rows a page, tile 35
  // would fall in row 7, which belongs to the next page.
  const bool in_page = t / tc < p.geometry.rows_per_page && q < p.geometry.tile_rows;
  for (std::uint32_t r = 0; r < 80; ++r) {
    for (std::uint32_t k = 0; k < 10; ++k) {
      const std::uint64_t y = 80 * q + r, x = 10 * j + k;
      // width / 8 drops the pixels of an unfinished last byte, so those must read as 0.
      const bool covered = in_page && y < p.bitmap.height && x < p.bitmap.width / 8;
      ASSERT_EQ(record[4 + 10 * r + k], covered ? pattern(y, x) : 0)
          << "page " << page << " tile " << t << " row " << r << " byte " << k;
    }
  }
}

void expect_all_tiles(const Pages& p) {
  for (std::uint64_t page = 0; page < p.blocks.size(); ++page) {
    const PageBlock& block = p.blocks[page];
    ASSERT_EQ(block[0] | block[1] << 8, static_cast<int>(p.geometry.tile_columns));
    for (std::uint32_t t = 0; t < kTilesPerPage; ++t) expect_tile(p, page, t);
  }
}

// At 1440 pixels, 18 columns leave 2 rows a page, so 5 tile rows need 3 pages. One pixel more
// makes 19 columns and only 1 row a page. An empty picture still counts as one tile on one page.
TEST(Bitmap, Geometry) {
  const struct {
    std::uint32_t w, h, tc, tr, k, g;
  } cases[] = {
      {80, 80, 1, 1, 36, 1},   {1, 1, 1, 1, 36, 1},      {100, 80, 2, 1, 18, 1},
      {84, 80, 2, 1, 18, 1},   {80, 100, 1, 2, 36, 1},   {400, 1000, 5, 13, 7, 2},
      {1040, 80, 13, 1, 2, 1}, {1440, 400, 18, 5, 2, 3}, {1441, 160, 19, 2, 1, 2},
      {2880, 80, 36, 1, 1, 1}, {0, 0, 1, 1, 36, 1},      {80, 80 * 37, 1, 37, 36, 2},
  };
  for (const auto& c : cases) {
    Bitmap b;
    b.width = c.w;
    b.height = c.h;
    Geometry g = geometry(b);
    EXPECT_EQ(g.tile_columns, c.tc) << c.w << "x" << c.h;
    EXPECT_EQ(g.tile_rows, c.tr) << c.w << "x" << c.h;
    EXPECT_EQ(g.rows_per_page, c.k) << c.w << "x" << c.h;
    EXPECT_EQ(g.pages, c.g) << c.w << "x" << c.h;
  }
}

TEST(Bitmap, TilesHoldWholeBytesOfThePictureTopRowFirst) {
  // Covers widths that end inside a byte, empty pictures, both row orders and a pixel offset other
  // than 62.
  const BmpSpec specs[] = {
      {80, 80}, {100, 80}, {84, 80}, {80, 100},      {400, 1000},      {37, 5},
      {0, 0},   {0, 7},    {9, 0},   {80, 80, true}, {100, 100, true}, {96, 90, false, 300},
  };
  for (const BmpSpec& s : specs) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + (s.top_down ? " top-down" : "") +
                 " offset " + std::to_string(s.offset));
    expect_all_tiles(pages_of(make_bmp(s)));
  }
}

TEST(Bitmap, W100TakesTwoBytesInTheSecondColumnAndW84None) {
  Pages w100 = pages_of(make_bmp({100, 80}));
  // Skips the column count, the first record and the 4 size bytes of the second.
  const std::uint8_t* second = w100.blocks[0].data() + 2 + kRecordSize + 4;
  EXPECT_EQ(second[0], pattern(0, 10));
  EXPECT_EQ(second[1], pattern(0, 11));
  EXPECT_EQ(second[2], 0);
  Pages w84 = pages_of(make_bmp({84, 80}));
  // The 4 pixels beyond 80 open a second column but do not fill a byte, so it stays blank.
  const std::uint8_t* empty = w84.blocks[0].data() + 2 + kRecordSize + 4;
  EXPECT_TRUE(std::all_of(empty, empty + 800, [](std::uint8_t b) { return b == 0; }));
}

TEST(Bitmap, FourHundredByThousandMakesTwoPagesOf35And30Tiles) {
  Pages p = pages_of(make_bmp({400, 1000}));
  ASSERT_EQ(p.blocks.size(), 2u);
  // The last tile of page 1 is tile row 12, the picture's bottom: rows 960..999.
  const std::uint8_t* last = p.blocks[1].data() + 2 + kRecordSize * 29 + 4;
  EXPECT_EQ(last[10 * 39], pattern(999, 40));
  EXPECT_EQ(last[10 * 40], 0);
  const std::uint8_t* unused = p.blocks[1].data() + 2 + kRecordSize * 30 + 4;
  EXPECT_TRUE(std::all_of(unused, unused + 800, [](std::uint8_t b) { return b == 0; }));
}

TEST(Bitmap, HeaderVerdicts) {
  auto verdict = [](std::vector<std::uint8_t> file) {
    Bitmap b;
    return read_header({file.data(), std::min<std::size_t>(file.size(), kHeaderSize)}, file.size(), &b);
  };
  std::vector<std::uint8_t> not_bmp = make_bmp({});
  not_bmp[1] = 'A';
  EXPECT_EQ(verdict(not_bmp), HeaderVerdict::not_bmp);
  // The missing second byte counts as 0, not 'M'.
  EXPECT_EQ(verdict({'B'}), HeaderVerdict::not_bmp);
  EXPECT_EQ(verdict(make_bmp({80, 80, false, 62, 4})), HeaderVerdict::not_monochrome);
  EXPECT_EQ(verdict(make_bmp({80, 80, false, 62, 8})), HeaderVerdict::not_monochrome);
  EXPECT_EQ(verdict(make_bmp({2880, 1})), HeaderVerdict::ok);
  EXPECT_EQ(verdict(make_bmp({2881, 1})), HeaderVerdict::too_wide);
  // Cut to 16 bits this width would be 80 and pass.
  EXPECT_EQ(verdict(make_bmp({65536 + 80, 1})), HeaderVerdict::too_wide);
  // A tall bitmap is served when its rows are there, refused when they are not.
  EXPECT_EQ(verdict(make_bmp({8, 70000})), HeaderVerdict::ok);
  std::vector<std::uint8_t> short_tall = make_bmp({8, 70000});
  // The 70000 rows of 4 bytes would need far more than the 1000 bytes kept.
  short_tall.resize(1000);
  EXPECT_EQ(verdict(short_tall), HeaderVerdict::rows_missing);
}

TEST(Bitmap, WholeHeaderFieldsAreRead) {
  // Cut to 16 bits the height would be 3, and an offset of 0x1234 needs more than one byte.
  std::vector<std::uint8_t> file = make_bmp({8, 65536 + 3, true, 0x1234});
  Bitmap b;
  ASSERT_EQ(read_header({file.data(), kHeaderSize}, file.size(), &b), HeaderVerdict::ok);
  EXPECT_EQ(b.pixel_offset, 0x1234u);
  EXPECT_EQ(b.height, 65539u);
  EXPECT_TRUE(b.top_down);
  // 819 tile rows cover 65520 pixel rows; the other 19 need one more.
  EXPECT_EQ(geometry(b).tile_rows, 820u);
}

// Rows that the file does not hold would make blank pages that look complete
// (a 62-byte file can claim 2880 x 60000 pixels): such a bitmap is refused. Only
// the padding of the last row may be missing.
TEST(Bitmap, PixelDataThatDoesNotFitTheFileIsRefused) {
  struct Case {
    const char* name;
    std::size_t keep;  // bytes of the 80 x 80 bitmap kept: 62 + 80 rows of 12
    HeaderVerdict verdict;
  } cases[] = {
      {"whole", 62 + 80 * 12, HeaderVerdict::ok},
      {"last row without its padding", 62 + 79 * 12 + 10, HeaderVerdict::ok},
      {"last row cut", 62 + 79 * 12 + 9, HeaderVerdict::rows_missing},
      {"the bottom 12 rows only", 62 + 12 * 12, HeaderVerdict::rows_missing},
      {"the header only", 62, HeaderVerdict::rows_missing},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> file = make_bmp({80, 80});
    file.resize(c.keep);
    Bitmap bitmap;
    // The shortest case keeps 62 bytes, so the 40 header bytes are there in each one.
    EXPECT_EQ(read_header({file.data(), kHeaderSize}, file.size(), &bitmap), c.verdict) << c.name;
  }
}

}  // namespace
}  // namespace creators::picpak
