// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a picture turned upright by its EXIF orientation.
#pragma once

#include "converters/picture/byte_sink.h"
#include "converters/picture/picture.h"

namespace conv {

// Writes the picture as picture_bmp does, turned as EXIF orientation 1 to 8 asks
// (2 mirror, 3 half turn, 4 flip, 5 transpose, 6 quarter turn clockwise, 7
// transverse, 8 quarter turn anticlockwise), without a second copy of the pixels.
bool write_oriented_bmp(const Picture& picture, int orientation, ByteSink* sink);

}  // namespace conv
