// SPDX-License-Identifier: GPL-3.0-or-later
// PICPAK through the real COMMAND and BASE.DAT, on bitmaps from the corpus and
// on small ones made here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/creators/addin_check.h"
#include "tests/support/bitmap_file.h"
#include "tests/support/corpus.h"

namespace creators::e2e {
namespace {

// Runs PICPAK end to end and compares the add-ins it leaves with pages worked out here
// independently. A bitmap, built in memory or read from the corpus, is written to a scratch folder
// and converted there by a kit copy. expect_pages then reads the add-ins back and checks title,
// viewer and payload against expected_pages, which goes by the bitmap's own header and bytes.
// Refused and wholly blank pictures are checked by exit status and message instead.
std::uint32_t u32(const Bytes& b, std::size_t at) {
  // The top byte is widened before its shift: as a promoted int, 0x80 or more shifted by 24 would
  // reach the sign bit.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

void put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A 1-bit bitmap whose pixel bytes follow a pattern, stored bottom-up or top-down.
Bytes make_bmp(std::uint32_t w, std::uint32_t h, bool top_down = false, std::uint16_t bits = 1) {
  // Rows are padded to four bytes, so 100 pixels take 16 bytes, not 13. The pixels start at 62: a
  // 14-byte file header, a 40-byte info header and two 4-byte palette entries.
  const std::uint32_t stride = (w + 31) / 32 * 4, offset = 62;
  Bytes b(offset + stride * h, 0);
  b[0] = 'B';
  b[1] = 'M';
  put32(b, 2, static_cast<std::uint32_t>(b.size()));
  put32(b, 10, offset);
  put32(b, 14, 40);
  put32(b, 18, w);
  // A negative height marks top-down storage; 456 becomes 0xFFFFFE38, which expected_pages casts
  // back to -456.
  put32(b, 22, top_down ? 0u - h : h);
  b[26] = 1;
  b[28] = static_cast<std::uint8_t>(bits);
  b[58] = b[59] = b[60] = 0xFF;  // palette: 0 black, 1 white
  for (std::uint32_t y = 0; y < h; ++y) {
    const std::uint32_t row = top_down ? y : h - 1 - y;
    // The pattern depends on the picture row y, not on the stored row, so both storage orders hold
    // the same picture.
    for (std::uint32_t x = 0; x < stride; ++x)
      b[offset + stride * row + x] = static_cast<std::uint8_t>(y * 3 + x * 17);
  }
  return b;
}

// The page blocks a bitmap must give, worked out pixel row by pixel row; a
// page without a black pixel is empty, as it is never made.
std::vector<Bytes> expected_pages(const Bytes& bmp) {
  const std::uint32_t d = u32(bmp, 10), w = u32(bmp, 18);
  const auto raw_h = static_cast<std::int32_t>(u32(bmp, 22));
  const std::uint32_t h = raw_h < 0 ? -raw_h : raw_h;
  const std::uint32_t stride = w == 0 ? 4 : (w + 31) / 32 * 4;
  const std::uint32_t tc = w == 0 ? 1 : (w + 79) / 80, tr = h == 0 ? 1 : (h + 79) / 80;
  // A page has 36 tiles and takes whole tile rows only. A 400x1000 picture has 5 tile columns and
  // 13 tile rows, so k is 7 and the pages start at tile rows 0 and 7. The width must not exceed
  // 2880: with 37 columns k would be 0 and the page loop would never advance.
  const std::uint32_t k = 36 / tc;
  std::vector<Bytes> pages;
  for (std::uint32_t first = 0; first < tr; first += k) {
    // Two leading bytes, then 36 tiles of 804 bytes: four bytes holding the two 80s, and 80 rows
    // of 10 pixel bytes.
    Bytes page(28946, 0);
    page[0] = static_cast<std::uint8_t>(tc);
    for (int t = 0; t < 36; ++t) page[2 + 804 * t] = page[4 + 804 * t] = 80;
    for (std::uint32_t q = first; q < std::min(first + k, tr); ++q) {
      for (std::uint32_t r = 0; r < 80 && q * 80 + r < h; ++r) {
        const std::uint32_t y = q * 80 + r;
        const std::size_t row = d + std::size_t{stride} * (raw_h < 0 ? y : h - 1 - y);
        // Only whole bytes are carried over: at width 84 the last 4 pixels are dropped, and the
        // second tile column they call for stays zero.
        for (std::uint32_t x = 0; x < w / 8; ++x) {
          // For width 400, pixel row 645 is row 5 of tile row 8, on the page starting at 7. Its
          // byte 23 goes to tile 1 * 5 + 2 = 7, at 6 + 5628 + 50 + 3 = 5687.
          const std::uint32_t t = (q - first) * tc + x / 10;
          // Pixels that a short file lacks stay zero.
          if (row + x < bmp.size()) page[6 + 804 * t + 10 * r + x % 10] = bmp[row + x];
        }
      }
    }
    bool black = false;
    for (int t = 0; t < 36; ++t) {
      // A set bit counts as black, whatever the palette says. Only the 800 pixel bytes are
      // searched, as the 80s before them would make every page look black.
      black = black || std::any_of(page.begin() + 6 + 804 * t, page.begin() + 806 + 804 * t,
                                   [](std::uint8_t b) { return b != 0; });
    }
    pages.push_back(black ? page : Bytes());
  }
  return pages;
}

void expect_pages(const std::string& dir, const std::string& base, const std::string& title_name,
                  const Bytes& bmp) {
  const std::vector<Bytes> pages = expected_pages(bmp);
  const char* digits = "0123456789abcdefghijklmnopqrstuvwxyz";
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const std::string suffix(1, digits[p]);
    // A blank page still uses up its number, so the suffix follows the page's position, not the
    // count of add-ins made.
    if (pages[p].empty()) {
      EXPECT_FALSE(exists(dir + "/" + base + suffix + ".adi")) << "blank page " << p;
      continue;
    }
    MadeAddin made = read_addin(dir + "/" + base + suffix + ".adi");
    EXPECT_EQ(made.title, title_name + " page:" + suffix);
    EXPECT_EQ(made.viewer, "bmpview");
    expect_patched(made, kPicpak, {pages[p]});
  }
  // No add-in may follow the last page. This lookup needs fewer than 36 pages, as there are 36
  // suffixes.
  EXPECT_FALSE(exists(dir + "/" + base + digits[pages.size()] + ".adi"));
}

TEST(PicpakEndToEnd, CommandLinesAndTheOnePageOfASmallPicture) {
  KitCopy kit;
  dos::ScratchDirectory docs;
  const Bytes bmp = make_bmp(80, 80);
  write_file(docs / "PIC.BMP", bmp);
  KitRunResult r = kit.run("PICPAK", {"PIC.BMP"}, docs.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.lines(), one_add_in_lines(kit, "PICPAK", "PICTT030.DAT", "PIC0"));
  const std::string answers = "PIC.BMP page:0\r\nbmpview\r\nadi\r\ny\r\n";
  EXPECT_EQ(r.last_input, Bytes(answers.begin(), answers.end()));
  expect_pages(docs.path(), "PIC", "PIC.BMP", bmp);
}

TEST(PicpakEndToEnd, Geometries) {
  KitCopy kit;
  const struct {
    std::uint32_t w, h;
    bool top_down;
  } cases[] = {{100, 80, false},   {84, 80, false},   {80, 100, false},
               {400, 1000, false}, {2880, 81, false}, {123, 456, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    dos::ScratchDirectory docs;
    const Bytes bmp = make_bmp(c.w, c.h, c.top_down);
    write_file(docs / "PIC.BMP", bmp);
    KitRunResult r = kit.run("PICPAK", {"PIC"}, docs.path());
    ASSERT_EQ(r.status, 0) << r.err;
    // The argument had no extension, so the title shows the lower-case one added to it, though the
    // file on disk is PIC.BMP.
    expect_pages(docs.path(), "PIC", "PIC.bmp", bmp);
  }
}

TEST(PicpakEndToEnd, BlankPagesAreNotMadeAndTheOthersKeepTheirNumbers) {
  KitCopy kit;
  // 36 tile columns: one tile row a page. Each case names the tile rows that
  // hold a black pixel.
  const struct {
    std::uint32_t h;
    std::vector<std::uint32_t> black_rows;
  } cases[] = {{240, {0, 2}}, {240, {1}}, {160, {}}, {0, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.h) + " rows");
    dos::ScratchDirectory docs;
    const std::uint32_t stride = 2880 / 8;
    Bytes bmp = make_bmp(2880, c.h);
    std::fill(bmp.begin() + 62, bmp.end(), 0);
    // Sets one pixel in the middle of tile row q, counting rows from the bottom as the file stores
    // them. With 240 rows and q = 2, picture row 200 is stored row 39, so the byte is 62 + 360 *
    // 39 + 100 = 14202.
    for (const std::uint32_t q : c.black_rows) bmp[62 + stride * (c.h - 1 - (q * 80 + 40)) + 100] = 0x10;
    write_file(docs / "PIC.BMP", bmp);
    KitRunResult r = kit.run("PICPAK", {"PIC.BMP"}, docs.path());
    // A picture of height 0 is still checked once, so that page 0 is seen to be absent.
    for (std::uint32_t q = 0; q < std::max(1u, c.h / 80); ++q) {
      const bool black = std::count(c.black_rows.begin(), c.black_rows.end(), q) > 0;
      EXPECT_EQ(exists(docs / ("PIC" + std::to_string(q) + ".adi")), black) << q;
    }
    if (c.black_rows.empty()) {
      EXPECT_EQ(r.status, 1);
      EXPECT_NE(r.err.find("PIC.BMP:has no black pixel."), std::string::npos) << r.err;
    } else {
      EXPECT_EQ(r.status, 0) << r.err;
      expect_pages(docs.path(), "PIC", "PIC.BMP", bmp);
    }
  }
}

TEST(PicpakEndToEnd, TopDownIsReadInItsOwnRowOrder) {
  KitCopy kit;
  dos::ScratchDirectory up, down;
  Bytes bottom_up = make_bmp(160, 90), top_down = make_bmp(160, 90, true);
  write_file(up / "PIC.BMP", bottom_up);
  write_file(down / "PIC.BMP", top_down);
  ASSERT_EQ(kit.run("PICPAK", {"PIC.BMP"}, up.path()).status, 0);
  ASSERT_EQ(kit.run("PICPAK", {"PIC.BMP"}, down.path()).status, 0);
  // Compares the two runs directly, so the result does not rest on expected_pages reading the row
  // order correctly.
  EXPECT_EQ(read_addin(up / "PIC0.adi").payload, read_addin(down / "PIC0.adi").payload);
}

TEST(PicpakEndToEnd, CorpusBitmaps) {
  KIT_TEST_NEEDS_CORPUS();
  KitCopy kit;
  const char* files[] = {"g/pal1.bmp",
                         "g/pal1bg.bmp",
                         "g/pal1wb.bmp",
                         "q/pal1p1.bmp",
                         "other/image-rs-Info_1_Bit.bmp",
                         "other/image-rs-Info_1_Bit_Top_Down.bmp",
                         "other/pillow-eps1-1bpp-100x67.bmp",
                         "other/win1x-ddb-2color.bmp"};
  for (const char* file : files) {
    SCOPED_TRACE(file);
    dos::ScratchDirectory docs;
    const Bytes bmp = read_bytes(kit_test::corpus_path(std::string("bmp/") + file));
    write_file(docs / "PIC.BMP", bmp);
    KitRunResult r = kit.run("PICPAK", {"PIC.BMP"}, docs.path());
    // This comes before expected_pages, which takes its offsets from header fields that a file
    // without the signature does not have.
    if (bmp.size() < 2 || bmp[0] != 'B' || bmp[1] != 'M') {
      EXPECT_EQ(r.status, 1);
      EXPECT_NE(r.err.find("PIC.BMP:is not .BMP file.\n"), std::string::npos) << r.err;
      continue;
    }
    const std::vector<Bytes> pages = expected_pages(bmp);
    if (std::all_of(pages.begin(), pages.end(), [](const Bytes& page) { return page.empty(); })) {
      EXPECT_EQ(r.status, 1);  // q/pal1p1.bmp: one colour, every bit 0
      EXPECT_NE(r.err.find("PIC.BMP:has no black pixel.\n"), std::string::npos) << r.err;
      continue;
    }
    ASSERT_EQ(r.status, 0) << r.err;
    expect_pages(docs.path(), "PIC", "PIC.BMP", bmp);
  }
}

TEST(PicpakEndToEnd, RefusedInputsMakeNoAddIn) {
  KitCopy kit;
  const auto bitmap = [](unsigned bits) {
    const std::string file = kit_test::bitmap_file(64, 48, bits);
    return Bytes(file.begin(), file.end());
  };
  const struct {
    Bytes file;
    const char* message;
  } cases[] = {
      {bitmap(4), "PIC:is not monochrome.\n"},
      {bitmap(8), "PIC:is not monochrome.\n"},
      {bitmap(24), "PIC:is not monochrome.\n"},
      {read_bytes(std::string(KIT_SOURCE_DIR) + "/samples/harbour.jpg"), "PIC:is not .BMP file.\n"},
      {make_bmp(2881, 10), "PIC:is wider than 2880 pixels.\n"},
  };
  for (const auto& c : cases) {
    dos::ScratchDirectory docs;
    write_file(docs / "PIC.bmp", c.file);
    KitRunResult r = kit.run("PICPAK", {"PIC"}, docs.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "\nBMP Viewer Add-In creator for VESKAN\n" + std::string(c.message));
    // The refusal must come before any command line is run, so neither the template nor the packer
    // is copied.
    EXPECT_TRUE(r.lines().empty());
    EXPECT_FALSE(exists(docs / "PIC0.adi"));
  }
}

TEST(PicpakEndToEnd, GoldenChecksumOfACorpusBitmap) {
  KIT_TEST_NEEDS_CORPUS();
  KitCopy kit;
  dos::ScratchDirectory docs;
  write_file(docs / "PAL1.BMP", read_bytes(kit_test::corpus_path("bmp/g/pal1.bmp")));
  ASSERT_EQ(kit.run("PICPAK", {"PAL1.BMP"}, docs.path()).status, 0);
  // PAL10 is the base name PAL1 followed by page suffix 0, not a page ten.
  EXPECT_EQ(read_addin(docs / "PAL10.adi").crc, 0xcc68d08fu);
}

}  // namespace
}  // namespace creators::e2e
