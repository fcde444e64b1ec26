// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/addin/viewer_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace addin {
namespace {

// Tries make_viewer_image with one region list that fits and three that do not: with 10-byte
// regions, 20 lies before the table's end at 32, 105 falls inside 100 to 110, and 100 comes after
// 200.
TEST(ViewerImage, RegionsMustFit) {
  const std::uint8_t some[10] = {};
  const struct {
    std::vector<RegionContent> regions;
    bool ok;
  } cases[] = {
      {{{100, some}}, true},
      {{{20, some}}, false},                // over the region table
      {{{100, some}, {105, some}}, false},  // overlapping
      {{{200, some}, {100, some}}, false},  // out of order
  };
  for (const auto& c : cases) {
    std::vector<std::uint8_t> image;
    std::string error;
    EXPECT_EQ(make_viewer_image("v", c.regions, &image, &error), c.ok);
  }
}

}  // namespace
}  // namespace addin
