// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/picture/oriented_picture.h"

namespace conv {

// Rebuilds the palette as 256 greys, clearing it first so that index i stays level i.
void set_grey_ramp(Picture* picture) {
  picture->palette.clear();
  for (int i = 0; i < 256; ++i) {
    const auto g = static_cast<std::uint8_t>(i);
    picture->palette.push_back({g, g, g});
  }
}

}  // namespace conv
