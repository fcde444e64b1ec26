// SPDX-License-Identifier: GPL-3.0-or-later
// The orientation a camera records in a JPEG's EXIF block.
#pragma once

#include <string_view>

namespace conv {

// The EXIF orientation (1 to 8) from the contents of an APP1 segment, or 1 when
// the segment is no EXIF block, holds no orientation, or is damaged.
int exif_orientation(std::string_view app1);

}  // namespace conv
