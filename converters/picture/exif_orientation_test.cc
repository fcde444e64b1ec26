// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/picture/exif_orientation.h"

#include <string>

#include <gtest/gtest.h>

namespace conv {
namespace {

using namespace std::string_literals;

// An EXIF block with one IFD entry.
std::string exif(bool little, unsigned tag, unsigned type, unsigned value) {
  // Builds small EXIF blocks by hand, varying one property at a time, and checks that a damaged or
  // foreign block gives 1 rather than an error.
  auto u16 = [&](unsigned v) {
    return little ? std::string{char(v & 0xFF), char(v >> 8)} : std::string{char(v >> 8), char(v & 0xFF)};
  };
  auto u32 = [&](unsigned v) {
    return little ? u16(v & 0xFFFF) + u16(v >> 16) : u16(v >> 16) + u16(v & 0xFFFF);
  };
  // The s suffix keeps the mark's zero bytes. The directory offset is 8, right behind the TIFF
  // header, and the last u32 ends the chain of directories.
  return "Exif\0\0"s + (little ? "II" : "MM") + u16(42) + u32(8) + u16(1) + u16(tag) + u16(type) + u32(1) +
         u16(value) + u16(0) + u32(0);
}

TEST(ExifOrientation, Blocks) {
  const struct {
    const char* name;
    std::string block;
    int orientation;
  } cases[] = {
      {"little-endian", exif(true, 0x0112, 3, 6), 6},
      {"big-endian", exif(false, 0x0112, 3, 8), 8},
      {"other tag only", exif(true, 0x010F, 3, 6), 1},
      {"wrong type", exif(true, 0x0112, 4, 6), 1},
      {"value out of range", exif(true, 0x0112, 3, 9), 1},
      {"cut short", exif(true, 0x0112, 3, 6).substr(0, 20), 1},
      {"no EXIF", "http://ns.adobe.com/xap/1.0/", 1},
      {"empty", "", 1},
  };
  // The block cut to 20 bytes leaves 14 of TIFF: the entry count at 8 fits, but the entry from 10
  // to 22 does not.
  for (const auto& c : cases) EXPECT_EQ(exif_orientation(c.block), c.orientation) << c.name;
}

}  // namespace
}  // namespace conv
