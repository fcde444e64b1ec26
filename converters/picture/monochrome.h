// SPDX-License-Identifier: GPL-3.0-or-later
// From grey to the one-bit pictures that the organiser's bitmap viewer shows.
#pragma once

#include <cstdint>
#include <vector>

#include "converters/picture/picture.h"

namespace conv {

// The largest picture the bitmap viewer creator takes: 36 tiles of 80 pixels
// across, and a height its 16-bit field holds.
inline constexpr std::uint32_t kMaxMonoWidth = 2880;
inline constexpr std::uint32_t kMaxMonoHeight = 65535;

// Scales the picture down, keeping its proportions, until it fits max_width x
// max_height, by area averaging. A picture that fits is left alone. Returns
// whether it was scaled.
bool shrink_to_fit(GreyPicture* picture, std::uint32_t max_width, std::uint32_t max_height);

// Stretches the greys so that the darkest hundredth of the pixels becomes
// black and the lightest hundredth white: a photo taken in dim or hazy light
// would otherwise dither to a grey mist. A picture of nearly one grey is left
// alone, so a flat area does not turn into noise.
void stretch_contrast(GreyPicture* picture);

// The threshold that best parts the picture's own greys into dark and light
// (Otsu's: the one whose two sides differ most), for a picture that a fixed
// threshold leaves all one colour: a pale drawing on white, a dark one on
// black. 0 when its greys lie less than 16 levels apart, so that a blank page
// stays blank rather than its noise turning black.
int parting_threshold(const GreyPicture& picture);

struct MonoOptions {
  int threshold = 128;  // a grey below it is black
  bool dither = false;  // Floyd-Steinberg error diffusion
};

// One bit per pixel, 1 for black, the leftmost pixel in the high bit, each row
// row_bytes long. The width is rounded up to whole bytes with white pixels, so
// that no pixel of the picture is lost to a reader that takes whole bytes.
struct MonoPicture {
  std::uint32_t width = 0;  // a multiple of 8
  std::uint32_t height = 0;
  std::uint32_t row_bytes = 0;
  std::vector<std::uint8_t> bits;
  std::uint64_t black = 0;  // how many of the picture's pixels are black
};

MonoPicture to_monochrome(const GreyPicture& picture, const MonoOptions& options);

}  // namespace conv
