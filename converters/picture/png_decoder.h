// SPDX-License-Identifier: GPL-3.0-or-later
// PNG pictures through libpng.
#pragma once

#include <string>
#include <string_view>

#include "converters/picture/oriented_picture.h"

namespace conv {

// Decodes every PNG colour type and depth (palette, grey, RGB, with or without
// alpha or a transparent colour; 1 to 16 bits; interlaced or not). Transparency
// is laid on white; 16-bit samples are cut to 8. Grey pictures come out as
// 8-bit grey, the others as B, G, R. The orientation is that of an eXIf chunk.
// A file cut short, with a damaged critical chunk or damaged image data, is
// refused. The pixel budget is checked on the header, before any memory is
// taken for pixels.
bool read_png(std::string_view file, OrientedPicture* png, std::string* error);

}  // namespace conv
