// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/picture/heif_decoder.h"

#include <string>

#include <gtest/gtest.h>

#include "converters/testing/picture_fixtures.h"

namespace conv {
namespace {

using conv_fixtures::expected_pixels;
using conv_fixtures::HeifOptions;
using conv_fixtures::make_heif;

// Runs read_heif over files that make_heif builds: good ones with different options, one carrying
// a rotation, and broken ones. A good file is judged by its size, its pixels and an orientation of
// 1, a broken one by the false return, an error text and an empty pixel buffer.
TEST(ReadHeif, HeicAndAvifWithAndWithoutAlpha) {
  const conv_fixtures::Rgba source = conv_fixtures::blocks(64, 32);
  const struct {
    const char* name;
    HeifOptions options;
  } cases[] = {{"HEIC", {false}}, {"AVIF", {true}}, {"AVIF with alpha", {true, true}}};
  for (const auto& c : cases) {
    const std::string file = make_heif(source, c.options);
    EXPECT_TRUE(looks_like_heif(file)) << c.name;
    OrientedPicture heif;
    std::string error;
    ASSERT_TRUE(read_heif(file, &heif, &error)) << c.name << ": " << error;
    EXPECT_EQ(heif.picture.width, 64u) << c.name;
    EXPECT_EQ(heif.picture.height, 32u) << c.name;
    EXPECT_EQ(heif.orientation, 1) << c.name;
    // The mean may be off by up to 8 levels, so the pixels need not match byte for byte.
    EXPECT_LE(conv_fixtures::mean_difference(heif.picture.pixels, expected_pixels(source, false)), 8)
        << c.name;
  }
}

// libheif turns the picture by the file's rotation itself: a quarter turn
// clockwise (orientation 6) makes a 64 x 32 picture 32 x 64, its top-left
// block (white) now top right.
TEST(ReadHeif, TheFilesRotationIsApplied) {
  OrientedPicture heif;
  std::string error;
  ASSERT_TRUE(read_heif(make_heif(conv_fixtures::blocks(64, 32), {true, false, 6}), &heif, &error)) << error;
  EXPECT_EQ(heif.picture.width, 32u);
  EXPECT_EQ(heif.picture.height, 64u);
  // The pixels are already turned, so any other value would make a caller that applies it turn
  // them twice.
  EXPECT_EQ(heif.orientation, 1);
  // Row 0 has 32 pixels of three bytes: x = 27 starts at byte 81 and x = 4 at byte 12, both four
  // pixels or so inside their blocks.
  const std::uint8_t* top_right = &heif.picture.pixels[(31 - 4) * 3];
  const std::uint8_t* top_left = &heif.picture.pixels[4 * 3];
  EXPECT_GT(top_right[1], 200);  // white
  EXPECT_LT(top_left[1], 80);    // the dark block that was bottom left
}

TEST(ReadHeif, RefusesBrokenFiles) {
  const std::string good = make_heif(conv_fixtures::blocks(64, 32), {true});
  const struct {
    const char* name;
    std::string file;
  } cases[] = {
      {"empty", ""},
      {"a PNG", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"},
      {"cut short", good.substr(0, good.size() / 2)},
      {"only the file type box", good.substr(0, 32)},
  };
  for (const auto& c : cases) {
    OrientedPicture heif;
    std::string error;
    EXPECT_FALSE(read_heif(c.file, &heif, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    // A refused file must leave no half-decoded pixels for the caller.
    EXPECT_TRUE(heif.picture.pixels.empty()) << c.name;
  }
}

}  // namespace
}  // namespace conv
