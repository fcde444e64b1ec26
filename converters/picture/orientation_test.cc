// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/picture/orientation.h"

#include <gtest/gtest.h>

#include "converters/picture/bmp_reader.h"
#include "converters/testing/string_sink.h"

namespace conv {
namespace {

// A 3x2 grey picture with a different grey in every pixel:
//   10 20 30
//   40 50 60
TEST(WriteOrientedBmp, EveryOrientation) {
  Picture p;
  p.width = 3;
  p.height = 2;
  // With index i standing for grey i, the greys read back can be compared with the pixel bytes
  // directly.
  for (int i = 0; i < 256; ++i) p.palette.push_back({std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)});
  p.pixels = {10, 20, 30, 40, 50, 60};
  const struct {
    int orientation;
    std::uint32_t width;
    // Top row first: orientation 6 shows the rows 40 10, 50 20 and 60 30.
    std::vector<std::uint8_t> shown;
  } cases[] = {
      {1, 3, {10, 20, 30, 40, 50, 60}}, {2, 3, {30, 20, 10, 60, 50, 40}}, {3, 3, {60, 50, 40, 30, 20, 10}},
      {4, 3, {40, 50, 60, 10, 20, 30}}, {5, 2, {10, 40, 20, 50, 30, 60}}, {6, 2, {40, 10, 50, 20, 60, 30}},
      {7, 2, {60, 30, 50, 20, 40, 10}}, {8, 2, {30, 60, 20, 50, 10, 40}},
  };
  for (const auto& c : cases) {
    conv_fixtures::StringSink sink;
    ASSERT_TRUE(write_oriented_bmp(p, c.orientation, &sink));
    GreyPicture shown;
    std::string error;
    // Reading the file back gives packed rows, top first, so the expected lists need no bitmap
    // padding.
    ASSERT_TRUE(read_bmp_grey(sink.data, &shown, &error)) << error;
    // The pixel list alone could not tell a 3 x 2 picture from a 2 x 3 one.
    EXPECT_EQ(shown.width, c.width) << c.orientation;
    EXPECT_EQ(shown.pixels, c.shown) << c.orientation;
  }
}

}  // namespace
}  // namespace conv
