// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the bitmaps a user may have: Windows BMP (all header versions) and
// OS/2 1.x and 2.x bitmaps; 1, 2, 4, 8, 16, 24 and 32 bits per pixel; BI_RGB,
// BITFIELDS, ALPHABITFIELDS, RLE4, RLE8 and OS/2 RLE24; bottom-up and top-down;
// the first bitmap of an OS/2 bitmap array.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "converters/picture/picture.h"

namespace conv {

// Decodes the whole file into grey. Transparent parts (an alpha mask, pixels
// that an RLE bitmap skips) are laid on white. False with a message when the
// file is no bitmap, is cut short or damaged, uses what this reader does not
// support (Huffman, embedded JPEG or PNG, 64 bits), or is larger than the pixel
// budget; the budget is checked before the pixels take memory.
bool read_bmp_grey(std::string_view file, GreyPicture* picture, std::string* error);

// The first bytes of a bitmap hold all that tells how much of it a decoding takes.
inline constexpr std::size_t kBmpHeadBytes = 1 << 16;

// From the first kBmpHeadBytes of a file (all of a shorter one) and its size:
// how many bytes from its start read_bmp_grey needs (header, colour table, pixel
// data, and no more). False with read_bmp_grey's message when the header already
// shows the file unusable, so that the rest need not be read.
bool bmp_bytes_needed(std::string_view head, std::uint64_t file_size, std::uint64_t* needed,
                      std::string* error);

}  // namespace conv
