// SPDX-License-Identifier: GPL-3.0-or-later
// IMGLODE: a PNG, TIFF, WebP, HEIC or AVIF picture, turned upright, as a bitmap beside it.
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

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = common::answer_help_or_version(argc, argv, kHelp)) return *status;
  const conv::PictureToBmp imglode{
      "IMGLODE", "usage: IMGLODE FILE", [](std::string_view file, conv::ByteSink* sink, std::string* error) {
        conv::OrientedPicture picture;
        return conv::read_picture_by_content(file, &picture, error) &&
               conv::write_oriented_bmp(picture.picture, picture.orientation, sink);
      }};
  return conv::run_picture_to_bmp(imglode, argc, argv);
}
