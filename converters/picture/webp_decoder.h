// SPDX-License-Identifier: GPL-3.0-or-later
// WebP pictures through libwebp.
#pragma once

#include <string>
#include <string_view>

#include "converters/picture/oriented_picture.h"

namespace conv {

// Decodes lossy and lossless WebP, with or without alpha (laid on white), and
// the first frame of an animation on its canvas, as B, G, R. The orientation is
// that of the file's EXIF chunk. A damaged or truncated file is refused. The
// pixel budget is checked on the header, before any memory is taken for pixels.
bool read_webp(std::string_view file, OrientedPicture* webp, std::string* error);

}  // namespace conv
