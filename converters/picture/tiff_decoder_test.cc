// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/picture/tiff_decoder.h"

#include <string>

#include <gtest/gtest.h>
#include <tiffio.h>

#include "converters/testing/picture_fixtures.h"

namespace conv {
namespace {

using conv_fixtures::expected_pixels;
using conv_fixtures::make_tiff;
using conv_fixtures::pattern;
using conv_fixtures::TiffOptions;

// Builds small TIFF files from a known pattern, decodes them with read_tiff and compares the
// result with the pixels the pattern should give. The tests cover the layouts and compressions,
// the orientation tag, which must be reported without moving any row, and broken files, which must
// be refused with a message and an empty picture.
TEST(ReadTiff, LayoutsAndCompressions) {
  // TIFF tile sides are multiples of 16, so at 21 x 19 the tiles at the right and bottom edges
  // reach past the picture. The 150 rows take three bands in the decoder, the last of them only 22
  // rows high.
  const struct {
    const char* name;
    TiffOptions options;
    std::uint32_t width, height;
  } cases[] = {
      {"RGB", {}, 7, 5},
      {"RGB with alpha", {false, true}, 7, 5},
      {"grey", {true}, 7, 5},
      {"grey with alpha", {true, true}, 7, 5},
      {"LZW", {false, false, 1, COMPRESSION_LZW}, 7, 5},
      {"deflate", {false, false, 1, COMPRESSION_ADOBE_DEFLATE}, 7, 5},
      {"tiles, the picture not a whole number of them", {false, false, 1, 1, true}, 21, 19},
      {"more rows than one band", {true, false, 1, COMPRESSION_LZW}, 3, 150},
  };
  for (const auto& c : cases) {
    const conv_fixtures::Rgba source = pattern(c.width, c.height, c.options.alpha);
    OrientedPicture tiff;
    std::string error;
    ASSERT_TRUE(read_tiff(make_tiff(source, c.options), &tiff, &error)) << c.name << ": " << error;
    EXPECT_EQ(tiff.picture.width, c.width) << c.name;
    EXPECT_EQ(tiff.picture.height, c.height) << c.name;
    // A grey file has to come out as an indexed picture, and a colour file must not.
    EXPECT_EQ(tiff.picture.indexed(), c.options.grey) << c.name;
    EXPECT_LE(conv_fixtures::mean_difference(tiff.picture.pixels, expected_pixels(source, c.options.grey)),
              0.5)
        << c.name;
  }
}

// The rows come as stored, whatever the tag says; the tag's turn is applied
// when the bitmap is written.
TEST(ReadTiff, OrientationTagIsReportedAndRowsStayAsStored) {
  // The sides differ, so a quarter turn made by mistake would change the layout of the rows.
  const conv_fixtures::Rgba source = pattern(4, 3);
  for (int orientation = 1; orientation <= 8; ++orientation) {
    OrientedPicture tiff;
    std::string error;
    ASSERT_TRUE(read_tiff(make_tiff(source, {false, false, orientation}), &tiff, &error)) << error;
    EXPECT_EQ(tiff.orientation, orientation);
    // Compared exactly, since uncompressed opaque colour passes through without rounding.
    EXPECT_EQ(tiff.picture.pixels, expected_pixels(source, false)) << orientation;
  }
}

TEST(ReadTiff, RefusesBrokenFiles) {
  const std::string good = make_tiff(pattern(30, 30), {false, false, 1, COMPRESSION_LZW});
  std::string huge = make_tiff(pattern(1, 1), {});
  // The width and height entries of the one directory, set to 9000 x 9000.
  const std::uint32_t ifd = static_cast<unsigned char>(huge[4]) | static_cast<unsigned char>(huge[5]) << 8 |
                            static_cast<unsigned char>(huge[6]) << 16;
  // A directory starts with a 2-byte count, followed by entries of 12 bytes: tag, type, count and,
  // at byte 8, the value. The bound keeps each entry read here inside the string.
  for (std::size_t e = ifd + 2; e + 12 <= huge.size(); e += 12) {
    const int tag = static_cast<unsigned char>(huge[e]) | static_cast<unsigned char>(huge[e + 1]) << 8;
    if (tag == TIFFTAG_IMAGEWIDTH || tag == TIFFTAG_IMAGELENGTH)
      huge.replace(e + 8, 4, std::string("\x28\x23\0\0", 4));
  }
  // Both cut files keep the 8-byte header, so they pass the signature test and have to be refused
  // further on. The size of 9000 x 9000 is 81,000,000 pixels, above the limit of 67,108,864.
  const struct {
    const char* name;
    std::string file;
    const char* error_part;
  } cases[] = {
      {"empty", "", "not a TIFF file"},
      {"a PNG", "\x89PNG\r\n\x1a\n", "not a TIFF file"},
      {"cut in the header", good.substr(0, 10), ""},
      {"image data cut short", good.substr(0, 40), ""},
      {"over the pixel budget", huge, "larger than the limit"},
  };
  for (const auto& c : cases) {
    OrientedPicture tiff;
    std::string error;
    EXPECT_FALSE(read_tiff(c.file, &tiff, &error)) << c.name;
    // An empty error_part matches any text; the next check then makes sure that there is some.
    EXPECT_NE(error.find(c.error_part), std::string::npos) << c.name << ": " << error;
    EXPECT_FALSE(error.empty()) << c.name;
    EXPECT_TRUE(tiff.picture.pixels.empty()) << c.name;
  }
}

}  // namespace
}  // namespace conv
