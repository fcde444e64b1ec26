// SPDX-License-Identifier: GPL-3.0-or-later
// HEIC and AVIF pictures through libheif.
#pragma once

#include <string>
#include <string_view>

#include "converters/picture/oriented_picture.h"

namespace conv {

// Whether the bytes begin as a HEIF file (HEIC, AVIF and their kin) does.
bool looks_like_heif(std::string_view file);

// Decodes the primary picture of a HEIF file with the codecs libheif was built
// with (HEVC for HEIC, AV1 for AVIF), as B, G, R, alpha laid on white. libheif
// carries out the file's rotation, mirroring and cropping, which is how a HEIF
// file stands upright (its EXIF orientation, where it has one, describes the
// same turn and is not applied a second time), so the orientation is always 1.
// The pixel budget is checked on the picture's size before it is decoded.
bool read_heif(std::string_view file, OrientedPicture* heif, std::string* error);

}  // namespace conv
