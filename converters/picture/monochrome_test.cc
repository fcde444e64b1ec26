// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/picture/monochrome.h"

#include <numeric>

#include <gtest/gtest.h>

namespace conv {
namespace {

GreyPicture flat(std::uint32_t w, std::uint32_t h, std::uint8_t grey) {
  return {w, h, std::vector<std::uint8_t>(std::size_t{w} * h, grey)};
}

TEST(ShrinkToFit, KeepsProportionsWithinBothLimits) {
  // In the last case the height sets the scale: 131070 rows halve to 65535, so 4 columns become 2.
  const struct {
    std::uint32_t w, h, max_w, max_h, want_w, want_h;
  } cases[] = {
      {2880, 10, 2880, 65535, 2880, 10},  // fits: untouched
      {5760, 100, 2880, 65535, 2880, 50}, {4000, 3000, 2880, 65535, 2880, 2160},
      {10000, 1, 2880, 65535, 2880, 1},  // never below one pixel
      {4, 131070, 2880, 65535, 2, 65535},
  };
  for (const auto& c : cases) {
    GreyPicture p = flat(c.w, c.h, 200);
    EXPECT_EQ(shrink_to_fit(&p, c.max_w, c.max_h), c.w > c.max_w || c.h > c.max_h);
    EXPECT_EQ(p.width, c.want_w);
    EXPECT_EQ(p.height, c.want_h);
    EXPECT_EQ(p.pixels.size(), std::size_t{c.want_w} * c.want_h);
    // An average of equal greys must be that grey, whatever the number of pixels covered.
    EXPECT_EQ(p.pixels.front(), 200);
  }
}

TEST(ShrinkToFit, AveragesThePixelsCovered) {
  // Each new pixel covers two columns and both rows, 0 + 255 + 0 + 255 = 510, and 127.5 rounds up
  // to 128.
  GreyPicture p{4, 2, {0, 255, 0, 255, 0, 255, 0, 255}};
  shrink_to_fit(&p, 2, 65535);
  EXPECT_EQ(p.width, 2u);
  EXPECT_EQ(p.height, 1u);
  EXPECT_EQ(p.pixels, (std::vector<std::uint8_t>{128, 128}));
}

TEST(ToMonochrome, ThresholdAndPadding) {
  const GreyPicture p{10, 1, {0, 127, 128, 255, 149, 150, 0, 0, 0, 0}};
  MonoPicture m = to_monochrome(p, {});
  EXPECT_EQ(m.width, 16u);  // rounded up to whole bytes, with white
  EXPECT_EQ(m.row_bytes, 2u);
  // Only greys below 128 are black, so the first eight pixels give 11000011, and the last two 11
  // followed by six padding zeros.
  EXPECT_EQ(m.bits, (std::vector<std::uint8_t>{0xC3, 0xC0}));
  m = to_monochrome(p, {150, false});
  // At threshold 150 the greys 128 and 149 turn black too, while 150 itself stays white: 11101011.
  EXPECT_EQ(m.bits, (std::vector<std::uint8_t>{0xEB, 0xC0}));
}

TEST(ToMonochrome, DitheringKeepsTheMeanGrey) {
  for (const std::uint8_t grey : {64, 128, 192}) {
    const MonoPicture m = to_monochrome(flat(64, 64, grey), {128, true});
    int black = 0;
    for (std::uint8_t byte : m.bits) black += __builtin_popcount(byte);
    const double white_share = 1.0 - black / (64.0 * 64.0);
    EXPECT_NEAR(white_share, grey / 255.0, 0.02) << int{grey};
  }
  // Without dithering a flat grey is all one colour.
  const MonoPicture m = to_monochrome(flat(8, 8, 128), {});
  EXPECT_EQ(std::accumulate(m.bits.begin(), m.bits.end(), 0), 0);
  EXPECT_EQ(m.black, 0u);
  EXPECT_EQ(to_monochrome(flat(8, 8, 127), {}).black, 64u);
}

// The threshold that parts a picture's own greys: between the two tones of a
// pale or a dark drawing; none for a picture of nearly one grey.
TEST(PartingThreshold, FallsBetweenThePicturesOwnGreys) {
  const auto two_tones = [](std::uint8_t a, std::uint8_t b, std::size_t many_b) {
    GreyPicture p = flat(10, 10, a);
    std::fill_n(p.pixels.begin(), many_b, b);
    return p;
  };
  const struct {
    GreyPicture picture;
    int low, high;  // the threshold lies in [low, high]; 0, 0 for none
  } cases[] = {
      {two_tones(255, 234, 30), 235, 255},  // pale yellow on white
      {two_tones(0, 40, 50), 1, 40},        // dark grey on black
      {two_tones(255, 0, 1), 1, 255},       // one black pixel
      {flat(10, 10, 255), 0, 0},            // blank
      {two_tones(255, 245, 50), 0, 0},      // paper's noise, not a drawing
  };
  for (const auto& c : cases) {
    const int t = parting_threshold(c.picture);
    EXPECT_GE(t, c.low);
    EXPECT_LE(t, c.high);
  }
  // Of three tones the lone light one is parted from the two dark ones,
  // which lie nearer each other.
  GreyPicture three = flat(10, 10, 200);
  std::fill_n(three.pixels.begin(), 40, 10);
  std::fill_n(three.pixels.begin(), 20, 30);
  const int t = parting_threshold(three);
  EXPECT_GT(t, 30);
  EXPECT_LE(t, 200);
}

TEST(StretchContrast, TheOutermostHundredthsBecomeBlackAndWhite) {
  const struct {
    std::vector<std::uint8_t> in, want;
  } cases[] = {
      // A hazy photo: greys from 100 to 150 span the whole range.
      {{100, 110, 125, 150}, {0, 51, 127, 255}},
      // Nearly one grey: left alone, so that it does not dither to noise.
      {{120, 125, 130, 135}, {120, 125, 130, 135}},
      {{0, 128, 255}, {0, 128, 255}},
  };
  for (const auto& c : cases) {
    GreyPicture p{static_cast<std::uint32_t>(c.in.size()), 1, c.in};
    stretch_contrast(&p);
    EXPECT_EQ(p.pixels, c.want);
  }
  // A few stray pixels (under a hundredth) do not hold the stretch back.
  GreyPicture p = flat(200, 1, 100);
  for (std::uint32_t x = 100; x < 200; ++x) p.pixels[x] = 200;
  p.pixels[0] = 0;
  p.pixels[199] = 255;
  stretch_contrast(&p);
  EXPECT_EQ(p.pixels[1], 0);
  EXPECT_EQ(p.pixels[198], 255);
}

}  // namespace
}  // namespace conv
