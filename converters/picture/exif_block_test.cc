// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/picture/exif_block.h"

#include <string>

#include <gtest/gtest.h>

#include "converters/testing/picture_fixtures.h"

namespace conv {
namespace {

// Runs all eight orientations in both byte orders, each bare and marked, then two blocks too short
// to hold a header.
TEST(ExifBlockOrientation, BareAndMarkedBlocksBothByteOrders) {
  for (bool little : {true, false})
    for (int orientation = 1; orientation <= 8; ++orientation) {
      const std::string bare = conv_fixtures::exif_block(orientation, little);
      EXPECT_EQ(exif_block_orientation(bare), orientation);
      EXPECT_EQ(exif_block_orientation(std::string("Exif\0\0", 6) + bare), orientation);
    }
  EXPECT_EQ(exif_block_orientation(""), 1);
  // The literal converts only up to its zero byte, so three bytes arrive.
  EXPECT_EQ(exif_block_orientation("II*\0"), 1);
}

}  // namespace
}  // namespace conv
