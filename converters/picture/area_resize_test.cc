// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/picture/area_resize.h"

#include <numeric>

#include <gtest/gtest.h>

namespace conv {
namespace {

TEST(ResizeByArea, PixelsCutByAnEdgeCountByTheShareCovered) {
  const struct {
    GreyPicture in;
    std::uint32_t w, h;
    std::vector<std::uint8_t> want;
  } cases[] = {
      // Three pixels to two: each new one covers one and a half.
      {{3, 1, {0, 90, 255}}, 2, 1, {30, 200}},
      {{4, 2, {0, 255, 0, 255, 0, 255, 0, 255}}, 2, 1, {128, 128}},
      {{2, 2, {0, 100, 200, 255}}, 1, 1, {139}},
      {{3, 3, {10, 20, 30, 40, 50, 60, 70, 80, 90}}, 3, 3, {10, 20, 30, 40, 50, 60, 70, 80, 90}},
  };
  for (const auto& c : cases) {
    const GreyPicture out = resize_by_area(c.in, c.w, c.h);
    EXPECT_EQ(out.width, c.w);
    EXPECT_EQ(out.height, c.h);
    EXPECT_EQ(out.pixels, c.want);
  }
}

// A one-pixel black line on white, shrunk 7.5 times: whole-pixel boxes of 7 and
// 8 pixels would give it a weight that depends on where it falls.
TEST(ResizeByArea, AThinLineKeepsItsWeightWherever) {
  for (std::uint32_t at = 0; at < 30; ++at) {
    GreyPicture in{30, 1, std::vector<std::uint8_t>(30, 255)};
    in.pixels[at] = 0;
    const GreyPicture out = resize_by_area(in, 4, 1);
    const int darkness = std::accumulate(out.pixels.begin(), out.pixels.end(), 0,
                                         [](int sum, std::uint8_t g) { return sum + (255 - g); });
    EXPECT_NEAR(darkness, 255 / 7.5, 1.5) << at;
  }
}

}  // namespace
}  // namespace conv
