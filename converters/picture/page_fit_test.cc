// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/picture/page_fit.h"

#include <cmath>

#include <gtest/gtest.h>

namespace conv {
namespace {

TEST(FitToPage, TheLargestPageShapeThatKeepsTheProportions) {
  const struct {
    std::uint32_t w, h;
    PictureSize want;
  } cases[] = {
      {4000, 3000, {533, 400}},                          // a 4:3 photo: 7 x 5 tiles
      {3000, 4000, {400, 533}},                          // upright: 5 x 7 tiles hold more of it than 4 x 9
      {1170, 2532, {320, 693}},                          // a phone screenshot: 4 x 9 tiles
      {1920, 1080, {569, 320}},                          // 16:9 in 8 x 4 tiles
      {640, 480, {533, 400}},                            // a page and a bit: shrunk too
      {560, 400, {560, 400}},                            // exactly a page
      {300, 200, {300, 200}},                            // smaller than a page: kept
      {1, 1, {1, 1}},           {2880, 80, {2880, 80}},  // one row of 36 tiles
      {100000, 10, {2880, 1}},                           // never a side of zero
      {10, 100000, {1, 2880}},  {0, 50, {0, 50}},        // nothing to scale
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fit_to_page(c.w, c.h), c.want) << c.w << "x" << c.h;
  }
}

TEST(FitToPage, EveryFittedSizeLiesOnOnePageWithinTwoPercentOfTheAspect) {
  for (std::uint32_t w = 100; w <= 9000; w += 370) {
    for (std::uint32_t h = 100; h <= 9000; h += 410) {
      const PictureSize s = fit_to_page(w, h);
      // MONOCUT pads rows to whole bytes.
      const std::uint32_t columns = ((s.width + 7) / 8 * 8 + kPageTile - 1) / kPageTile;
      const std::uint32_t rows = (s.height + kPageTile - 1) / kPageTile;
      EXPECT_LE(columns * rows, kPageTiles) << w << "x" << h;
      EXPECT_LE(s.width, w);
      EXPECT_LE(s.height, h);
      const double aspect = static_cast<double>(s.width) / s.height, was = static_cast<double>(w) / h;
      EXPECT_NEAR(aspect / was, 1.0, 0.02) << w << "x" << h << " -> " << s.width << "x" << s.height;
    }
  }
}

}  // namespace
}  // namespace conv
