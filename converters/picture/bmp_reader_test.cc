// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/picture/bmp_reader.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/corpus.h"

namespace conv {
namespace {

// Builds small bitmaps in memory and checks the greys they decode to, or the message that damaged
// ones give; a last test runs over folders of bitmap files. A Fixture describes a bitmap, make_bmp
// turns it into the bytes of a file, and read_bmp_grey decodes them. put16 and put32 append
// numbers low byte first, as the reader expects them: put16 of 0x1234 adds 0x34, then 0x12.
void put16(std::string* s, std::uint32_t v) {
  s->push_back(static_cast<char>(v & 0xFF));
  s->push_back(static_cast<char>((v >> 8) & 0xFF));
}
// 0x00FF8040 comes out as 40 80 FF 00, which in a palette is blue, green, red and an unused byte.
void put32(std::string* s, std::uint32_t v) {
  put16(s, v & 0xFFFF);
  put16(s, v >> 16);
}

struct Fixture {
  // A negative height asks for rows stored from the top.
  std::int32_t width = 2, height = 2;
  std::uint16_t bits = 8;
  std::uint32_t compression = 0;
  std::vector<std::uint32_t> masks;    // written after a 40-byte header
  std::vector<std::uint32_t> palette;  // 0x00RRGGBB
  // Written as given, so a case has to pad its own rows to 4 bytes.
  std::string pixels;
};

// The masks go directly behind the 40-byte header, where the reader looks for them when the header
// is shorter than 52 bytes.
std::string make_bmp(const Fixture& f) {
  std::string header;
  put32(&header, 40);
  put32(&header, static_cast<std::uint32_t>(f.width));
  put32(&header, static_cast<std::uint32_t>(f.height));
  put16(&header, 1);
  put16(&header, f.bits);
  put32(&header, f.compression);
  put32(&header, 0);
  put32(&header, 0);
  put32(&header, 0);
  // States the exact length of the table, so that an index past a short palette is noticed.
  put32(&header, static_cast<std::uint32_t>(f.palette.size()));
  put32(&header, 0);
  for (std::uint32_t m : f.masks) put32(&header, m);
  for (std::uint32_t c : f.palette) put32(&header, c);
  std::string file = "BM";
  put32(&file, static_cast<std::uint32_t>(14 + header.size() + f.pixels.size()));
  put32(&file, 0);
  // `header` already holds the masks and the palette, so the pixels begin here: with four colours
  // at 14 + 40 + 16 = 70.
  put32(&file, static_cast<std::uint32_t>(14 + header.size()));
  return file + header + f.pixels;
}

// Keeps zero bytes, at which a string made from a plain literal would end.
std::string bytes(std::initializer_list<int> list) {
  std::string s;
  for (int b : list) s.push_back(static_cast<char>(b));
  return s;
}

// Red, green and blue are equal in each entry, so indexes 0 to 3 give the greys 0, 64, 128 and
// 255.
const std::vector<std::uint32_t> kGreys = {0x000000, 0x404040, 0x808080, 0xFFFFFF};

struct Case {
  const char* name;
  Fixture bmp;
  std::vector<std::uint8_t> grey;  // top row first
};

TEST(ReadBmpGrey, Layouts) {
  // In the 2-bit case 0x1B is 00 01 10 11, and the two pixels take indexes 0 and 1. In the 1-bit
  // case 0xA0 begins with 101: white, black, white. The RGBA bytes read as 0x10104D00, so red and
  // green are 0x10, blue is 0x4D and alpha is 0. The absolute run has three indexes and a padding
  // byte before its end code.
  const Case cases[] = {
      // Bottom row first: the top row of the picture is the second stored row.
      {"8-bit", {2, 2, 8, 0, {}, kGreys, bytes({0, 1, 0, 0, 2, 3, 0, 0})}, {128, 255, 0, 64}},
      {"8-bit top-down", {2, -2, 8, 0, {}, kGreys, bytes({0, 1, 0, 0, 2, 3, 0, 0})}, {0, 64, 128, 255}},
      {"1-bit", {3, 1, 1, 0, {}, {0x000000, 0xFFFFFF}, bytes({0xA0, 0, 0, 0})}, {255, 0, 255}},
      {"2-bit", {2, 1, 2, 0, {}, kGreys, bytes({0x1B, 0, 0, 0})}, {0, 64}},
      {"4-bit", {3, 1, 4, 0, {}, kGreys, bytes({0x12, 0x30, 0, 0})}, {64, 128, 255}},
      {"24-bit", {2, 1, 24, 0, {}, {}, bytes({0, 0, 255, 255, 255, 255, 0, 0})}, {77, 255}},
      {"16-bit 555", {2, 1, 16, 0, {}, {}, bytes({0xFF, 0x7F, 0, 0})}, {255, 0}},
      {"16-bit 565 bit fields",
       {1, 1, 16, 3, {0xF800, 0x07E0, 0x001F}, {}, bytes({0xE0, 0x07, 0, 0})},
       {149}},
      {"32-bit alpha on white",
       {2, 1, 32, 6, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {}, bytes({0, 0, 0, 0, 0, 0, 0, 255})},
       {255, 0}},
      {"32-bit alpha all 0 is opaque",
       {2, 1, 32, 6, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {}, bytes({0, 0, 0, 0, 255, 255, 255, 0})},
       {0, 255}},
      {"32-bit alpha all 0, RGBA bit fields",
       {1, 1, 32, 6, {0xFF000000, 0xFF0000, 0xFF00, 0xFF}, {}, bytes({0, 0x4D, 0x10, 0x10})},
       {23}},
      {"32-bit without alpha ignores the fourth byte", {1, 1, 32, 0, {}, {}, bytes({0, 0, 0, 0})}, {0}},
      // RLE8: run of 2 of colour 1 / end of line / delta (1,0) then 1 pixel / end.
      {"RLE8", {2, 2, 8, 1, {}, kGreys, bytes({2, 1, 0, 0, 0, 2, 1, 0, 1, 3, 0, 1})}, {255, 255, 64, 64}},
      {"RLE8 absolute run", {3, 1, 8, 1, {}, kGreys, bytes({0, 3, 1, 2, 3, 0, 0, 1})}, {64, 128, 255}},
      {"RLE4", {3, 1, 4, 2, {}, kGreys, bytes({3, 0x13, 0, 1})}, {64, 255, 64}},
  };
  for (const Case& c : cases) {
    GreyPicture picture;
    std::string error;
    // Ends the test at the first failure, as the pixels of a failed decoding mean nothing.
    ASSERT_TRUE(read_bmp_grey(make_bmp(c.bmp), &picture, &error)) << c.name << ": " << error;
    EXPECT_EQ(picture.pixels, c.grey) << c.name;
  }
}

TEST(ReadBmpGrey, DamagedFiles) {
  // Each case breaks one thing. The cut pixels are 5 bytes where two rows of 4 are needed, index 5
  // meets a table of two colours, and the overlapping masks share the bits 0x0F00.
  const struct {
    const char* name;
    std::string file;
    const char* message;
  } cases[] = {
      {"not a bitmap", "GIF89a........................", "not a BMP file"},
      {"cut in header", make_bmp({}).substr(0, 30), "cut short in its header"},
      {"pixels cut", make_bmp({2, 2, 8, 0, {}, kGreys, bytes({0, 1, 0, 0, 2})}), "pixel data cut short"},
      {"index past table", make_bmp({1, 1, 8, 0, {}, {0, 0}, bytes({5, 0, 0, 0})}),
       "outside the colour table"},
      // The budget is checked before anything is allocated for these pixels.
      {"huge", make_bmp({100000, 100000, 24, 0, {}, {}, bytes({0, 0, 0, 0})}), "larger than the limit"},
      {"RLE cut", make_bmp({2, 2, 8, 1, {}, kGreys, bytes({2, 1, 0})}), "RLE data cut short"},
      {"RLE past edge", make_bmp({2, 1, 8, 1, {}, kGreys, bytes({3, 1, 0, 1})}), "past the edge"},
      {"overlapping masks", make_bmp({1, 1, 16, 3, {0xFF00, 0x0FF0, 0x000F}, {}, bytes({0, 0, 0, 0})}),
       "masks overlap"},
  };
  for (const auto& c : cases) {
    GreyPicture picture;
    std::string error;
    EXPECT_FALSE(read_bmp_grey(c.file, &picture, &error)) << c.name;
    // Matching part of the message makes sure the file was refused for the intended reason and not
    // for another.
    EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
  }
}

std::string slurp(const std::filesystem::path& p) {
  // Binary mode keeps the bytes from being translated on systems that change line ends.
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Every file of the BMP Suite's good and questionable sets and every real-world
// bitmap decodes, except the formats that are refused on purpose; every file of
// its bad set fails, except those whose fault lies in a field that is not needed.
TEST(ReadBmpGrey, Corpus) {
  KIT_TEST_NEEDS_CORPUS();
  const std::set<std::string> refused = {"pal1huffmsb.bmp",
                                         "rgb24jpeg.bmp",
                                         "rgb24png.bmp",
                                         "rgba64.bmp",  // unsupported
                                         "win1x-ddb-16color.bmp",
                                         "win1x-ddb-256color.bmp",
                                         "win1x-ddb-2color.bmp",  // no BMP
                                         "pillow-l2rgb_read-garbage-header.bmp",
                                         "pillow-mmap_error-short-by-1.bmp",
                                         "pillow-hopper_rle8_row_overflow.bmp"};
  // These must decode although they lie in folder b. The reader does not read the file size, image
  // size or resolution fields.
  const std::set<std::string> harmless = {"badbitssize.bmp", "baddens1.bmp", "baddens2.bmp",
                                          "badfilesize.bmp",
                                          "rgb16-880.bmp"};  // an empty blue mask is no fault: blue is 0
  int files = 0;
  for (const char* folder : {"g", "q", "x", "b", "other"}) {
    for (const auto& e :
         std::filesystem::directory_iterator(kit_test::corpus_path("bmp/" + std::string(folder)))) {
      const std::string name = e.path().filename().string();
      // In folder b failure is the rule and `harmless` lists the exceptions; elsewhere a file must
      // decode unless it is in `refused` or has "-bad-" in its name.
      const bool bad = std::string(folder) == "b"
                           ? !harmless.count(name)
                           : refused.count(name) || name.find("-bad-") != std::string::npos;
      GreyPicture picture;
      std::string error;
      EXPECT_EQ(read_bmp_grey(slurp(e.path()), &picture, &error), !bad)
          << folder << "/" << name << ": " << error;
      if (!bad) {
        EXPECT_EQ(picture.pixels.size(), std::size_t{picture.width} * picture.height);
      }
      ++files;
    }
  }
  // Without this an empty or mostly empty corpus would pass with little checked.
  EXPECT_GT(files, 120);
}

}  // namespace
}  // namespace conv
