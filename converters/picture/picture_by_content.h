// SPDX-License-Identifier: GPL-3.0-or-later
// IMGLODE's formats, told apart by the first bytes of the file.
#pragma once

#include <string>
#include <string_view>

#include "converters/picture/oriented_picture.h"

namespace conv {

// Decodes a PNG, TIFF, WebP, HEIC or AVIF file, whatever its name says; false
// with the decoder's message, or "not a PNG, TIFF, WebP, HEIC or AVIF file".
bool read_picture_by_content(std::string_view file, OrientedPicture* picture, std::string* error);

}  // namespace conv
