// SPDX-License-Identifier: GPL-3.0-or-later
// The first frame of a GIF, through giflib.
#pragma once

#include <string>
#include <string_view>

#include "converters/picture/byte_source.h"
#include "converters/picture/picture.h"

namespace conv {

// Decodes the first frame onto a canvas of the logical screen (made larger when
// the frame reaches beyond it), as 8-bit indices into a colour table of 256
// entries: the frame's local table, else the global one, else a grey ramp.
// Interlaced frames come out in picture order. The frame's transparent colour,
// and the canvas outside the frame, are white. False with a message for a file
// that is no GIF, is cut short or damaged, holds no frame, or exceeds the pixel
// budget; the budget is checked before the canvas takes memory. The file is read
// as the decoding goes, so one that is no GIF is refused on its first bytes.
bool read_gif_first_frame(ByteSource& in, Picture* picture, std::string* error);
bool read_gif_first_frame(std::string_view file, Picture* picture, std::string* error);

}  // namespace conv
