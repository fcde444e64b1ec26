// SPDX-License-Identifier: GPL-3.0-or-later
// A decoded picture with the turn it still needs to stand upright.
#pragma once

#include "converters/picture/picture.h"

namespace conv {

struct OrientedPicture {
  Picture picture;      // grey as 8-bit indices into a grey ramp, else B, G, R
  int orientation = 1;  // EXIF orientation 1 to 8, not yet applied
};

// The colour table of a grey picture: index i is grey level i.
void set_grey_ramp(Picture* picture);

// Lays a pixel of colour c and coverage alpha (0 transparent to 255 opaque) on white.
inline std::uint8_t on_white(std::uint8_t c, std::uint8_t alpha) {
  return static_cast<std::uint8_t>((c * alpha + 255 * (255 - alpha) + 127) / 255);
}

}  // namespace conv
