// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/picture/picture_by_content.h"

#include "converters/picture/heif_decoder.h"
#include "converters/picture/png_decoder.h"
#include "converters/picture/tiff_decoder.h"
#include "converters/picture/webp_decoder.h"

namespace conv {

// Chooses a decoder by the leading bytes of the file and hands it the whole file with the caller's
// output and error pointers. The fixed signatures are compared first, and what matches none of
// them goes to the HEIF test. Only when this fails too is the error message set here.
bool read_picture_by_content(std::string_view file, OrientedPicture* picture, std::string* error) {
  // substr stops at the end of the file, so an empty or short file gives a short head that matches
  // no mark.
  const std::string_view head = file.substr(0, 12);
  if (head.substr(0, 8) == "\x89PNG\r\n\x1a\n") return read_png(file, picture, error);
  // The lengths are spelled out because the marks hold zero bytes, at which a plain C string would
  // end.
  for (const std::string_view mark : {std::string_view("II*\0", 4), std::string_view("MM\0*", 4),
                                      std::string_view("II+\0", 4), std::string_view("MM\0+", 4)})
    if (head.substr(0, 4) == mark) return read_tiff(file, picture, error);
  // RIFF also wraps other formats, such as WAVE, so the form type at bytes 8 to 11 has to match as
  // well.
  if (head.size() == 12 && head.substr(0, 4) == "RIFF" && head.substr(8, 4) == "WEBP")
    return read_webp(file, picture, error);
  if (looks_like_heif(file)) return read_heif(file, picture, error);
  *error = "not a PNG, TIFF, WebP, HEIC or AVIF file";
  return false;
}

}  // namespace conv
