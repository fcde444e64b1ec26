// SPDX-License-Identifier: GPL-3.0-or-later
// IMGLODE: a PNG, TIFF, WebP, HEIC or AVIF picture, turned upright, as a bitmap beside it.
#include <string>

#include "src/common/program_help.h"
#include "converters/picture/orientation.h"
#include "converters/picture/picture_by_content.h"
#include "converters/programs/picture_to_bmp.h"

namespace {

// What --help tells about the program.
const common::ProgramHelp kHelp{"IMGLODE", "IMGLODE FILE",
                                "Writes the picture FILE (PNG, TIFF, WebP, HEIC or AVIF, recognised by its\n"
                                "content), turned upright, as a bitmap with the extension .BMP beside it.\n",
                                ""};

bool convert(std::string_view file, conv::ByteSink* sink, std::string* error) {
  conv::OrientedPicture picture;
  return conv::read_picture_by_content(file, &picture, error) &&
         conv::write_oriented_bmp(picture.picture, picture.orientation, sink);
}

}  // namespace

int main(int argc, char** argv) {
  return conv::run_picture_to_bmp({.help = kHelp, .convert = convert}, argc, argv);
}
