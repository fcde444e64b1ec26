// SPDX-License-Identifier: GPL-3.0-or-later
// JPEG pictures through libjpeg-turbo.
#pragma once

#include <string>
#include <string_view>

#include "converters/picture/byte_source.h"
#include "converters/picture/picture.h"

namespace conv {

struct JpegPicture {
  Picture picture;      // grey as 8-bit indices into a grey ramp, else B, G, R
  int orientation = 1;  // EXIF orientation, not yet applied
};

// Decodes baseline, progressive and arithmetic-coded JPEGs, greyscale, YCbCr,
// RGB, CMYK and YCCK, with libjpeg-turbo's default (accurate) settings, so the
// pixels are those djpeg gives. A file cut short or with damaged coded data is
// refused, not filled in with grey. The pixel budget is checked on the header,
// before any memory is taken for pixels, and a file that is no JPEG is refused
// on its first bytes: the file is read as the decoding goes, 64 KiB at a time.
bool read_jpeg(ByteSource& in, JpegPicture* jpeg, std::string* error);
bool read_jpeg(std::string_view file, JpegPicture* jpeg, std::string* error);

}  // namespace conv
