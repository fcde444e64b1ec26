// SPDX-License-Identifier: GPL-3.0-or-later
// TIFF pictures through libtiff.
#pragma once

#include <string>
#include <string_view>

#include "converters/picture/oriented_picture.h"

namespace conv {

// Decodes the first picture of a TIFF file in every layout libtiff's RGBA
// interface reads (strips or tiles; bilevel, grey, palette, RGB, CMYK, YCbCr,
// CIE Lab; 1 to 16 bits; the usual compressions). Alpha is laid on white. Grey
// pictures come out as 8-bit grey, the others as B, G, R, rows as stored; the
// orientation is the file's Orientation tag. A damaged file is refused, not
// filled in. The pixel budget is checked on the header, before any memory is
// taken for pixels.
bool read_tiff(std::string_view file, OrientedPicture* tiff, std::string* error);

}  // namespace conv
