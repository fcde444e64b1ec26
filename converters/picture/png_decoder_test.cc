// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/picture/png_decoder.h"

#include <string>

#include <gtest/gtest.h>
#include <png.h>

#include "converters/testing/picture_fixtures.h"

namespace conv {
namespace {

using conv_fixtures::expected_pixels;
using conv_fixtures::make_png;
using conv_fixtures::pattern;
using conv_fixtures::PngOptions;

// The pattern as a picture of `depth` bits a sample shows it.
conv_fixtures::Rgba quantised(conv_fixtures::Rgba p, int depth) {
  const unsigned top = (1u << depth) - 1;
  // Rounds each value to the nearest of the levels 0 to top, then spreads the levels over 0 to 255
  // again. At 4 bits top is 15, so 100 gives (1500 + 127) / 255 = 6 and then 6 * 255 / 15 = 102.
  // The integer division by 255 has to come before the multiplication, as it is what drops the
  // lost precision.
  for (auto& v : p.pixels) v = static_cast<std::uint8_t>((v * top + 127) / 255 * 255 / top);
  return p;
}

// The CRC-32 of the IHDR chunk (its type and its 13 bytes of data).
std::uint32_t ihdr_crc(const std::string& png) {
  std::uint32_t crc = 0xFFFFFFFF;
  // The file starts with 8 bytes of signature and 4 of chunk length, which the CRC does not cover.
  // The 4 bytes of type and 13 of data are therefore bytes 12 to 28.
  for (std::size_t i = 12; i < 29; ++i) {
    crc ^= static_cast<unsigned char>(png[i]);
    // 0xEDB88320 is the CRC-32 polynomial with its bits reversed, so each byte is worked from its
    // lowest bit and the register shifts right.
    for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
  }
  return crc ^ 0xFFFFFFFF;
}

TEST(ReadPng, EveryColourTypeAndDepth) {
  struct Case {
    const char* name;
    PngOptions options;
    bool alpha;
    bool grey;
  };
  const Case cases[] = {
      {"RGB 8", {PNG_COLOR_TYPE_RGB, 8}, false, false},
      {"RGBA 8", {PNG_COLOR_TYPE_RGB_ALPHA, 8}, true, false},
      {"RGB 16", {PNG_COLOR_TYPE_RGB, 16}, false, false},
      {"RGBA 16 interlaced", {PNG_COLOR_TYPE_RGB_ALPHA, 16, true}, true, false},
      {"grey 8", {PNG_COLOR_TYPE_GRAY, 8}, false, true},
      {"grey 4", {PNG_COLOR_TYPE_GRAY, 4}, false, true},
      {"grey 1", {PNG_COLOR_TYPE_GRAY, 1}, false, true},
      {"grey alpha 8", {PNG_COLOR_TYPE_GRAY_ALPHA, 8}, true, true},
      {"palette 8", {PNG_COLOR_TYPE_PALETTE, 8}, false, false},
      {"palette with transparency", {PNG_COLOR_TYPE_PALETTE, 8}, true, false},
      {"RGB interlaced", {PNG_COLOR_TYPE_RGB, 8, true}, false, false},
  };
  for (const Case& c : cases) {
    const bool low_depth = c.options.bit_depth < 8;
    conv_fixtures::Rgba source = pattern(7, 5, c.alpha);
    // A file of 1 or 4 bits cannot hold the full pattern, so the expected picture is reduced in
    // the same way before the two are compared.
    if (low_depth) source = quantised(source, c.options.bit_depth);
    OrientedPicture png;
    std::string error;
    ASSERT_TRUE(read_png(make_png(source, c.options), &png, &error)) << c.name << ": " << error;
    EXPECT_EQ(png.picture.width, 7u) << c.name;
    EXPECT_EQ(png.picture.height, 5u) << c.name;
    // Grey pictures are the indexed ones here; a palette PNG is expected to come out as plain
    // colour.
    EXPECT_EQ(png.picture.indexed(), c.grey) << c.name;
    EXPECT_EQ(png.orientation, 1) << c.name;
    // A mean difference of up to 0.5 leaves room for rounding, for instance where alpha is laid on
    // white.
    EXPECT_LE(conv_fixtures::mean_difference(png.picture.pixels, expected_pixels(source, c.grey)), 0.5)
        << c.name;
  }
}

TEST(ReadPng, OrientationFromTheExifChunk) {
  // In Exif numbering these four values turn the picture without mirroring it.
  for (int orientation : {1, 3, 6, 8}) {
    OrientedPicture png;
    std::string error;
    ASSERT_TRUE(read_png(make_png(pattern(3, 2), {PNG_COLOR_TYPE_RGB, 8, false, orientation}), &png, &error))
        << error;
    EXPECT_EQ(png.orientation, orientation);
  }
}

TEST(ReadPng, RefusesBrokenFiles) {
  const std::string good = make_png(pattern(9, 9), {PNG_COLOR_TYPE_RGB, 8});
  std::string bad_crc = good;
  // The chunk type takes 4 bytes, so this changes the seventh byte of the image data. The chunk's
  // length stays valid and its CRC no longer matches, so the damage is left for libpng to find.
  bad_crc[bad_crc.find("IDAT") + 10] ^= 0x55;
  std::string huge = make_png(pattern(1, 1), {PNG_COLOR_TYPE_RGB, 8});
  // IHDR width and height of 9000 x 9000, the header's CRC put right.
  huge.replace(16, 8, std::string("\0\0\x23\x28\0\0\x23\x28", 8));
  // Taken after the new size is in place, since the CRC covers it. With a wrong CRC libpng would
  // refuse the header before the pixel budget is looked at.
  const std::uint32_t crc = ihdr_crc(huge);
  huge.replace(29, 4, std::string{char(crc >> 24), char(crc >> 16), char(crc >> 8), char(crc)});
  const struct {
    const char* name;
    std::string file;
    const char* error_part;
  } cases[] = {
      {"empty", "", "not a PNG file"},
      {"a GIF", "GIF89a\x01\0\x01\0", "not a PNG file"},
      {"cut in the header", good.substr(0, 20), "cut short"},
      {"cut in the image data", good.substr(0, good.size() - 30), ""},
      {"damaged image data", bad_crc, ""},
      {"over the pixel budget", huge, "larger than the limit"},
  };
  for (const auto& c : cases) {
    OrientedPicture png;
    std::string error;
    EXPECT_FALSE(read_png(c.file, &png, &error)) << c.name;
    // An empty error_part is found in every string, so those cases leave the wording open and only
    // require some message.
    EXPECT_NE(error.find(c.error_part), std::string::npos) << c.name << ": " << error;
    EXPECT_FALSE(error.empty()) << c.name;
    // A refused file must not leave a partly decoded picture behind.
    EXPECT_TRUE(png.picture.pixels.empty()) << c.name;
  }
}

}  // namespace
}  // namespace conv
