// SPDX-License-Identifier: GPL-3.0-or-later
// The orientation in an EXIF block as PNG and WebP files carry it: the TIFF
// structure alone, or (as some writers store it) behind the "Exif\0\0" mark of a JPEG.
#pragma once

#include <string_view>

namespace conv {

// The EXIF orientation (1 to 8), or 1 when the block holds none or is damaged.
int exif_block_orientation(std::string_view block);

}  // namespace conv
