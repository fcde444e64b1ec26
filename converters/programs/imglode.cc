// SPDX-License-Identifier: GPL-3.0-or-later
// IMGLODE: a PNG, TIFF, WebP, HEIC or AVIF picture, turned upright, as a bitmap beside it.
#include "src/common/help_texts.h"
#include "converters/picture/orientation.h"
#include "converters/picture/picture_by_content.h"
#include "converters/programs/picture_to_bmp.h"

int main(int argc, char** argv) {
  if (const auto status = common::answer_help_or_version(argc, argv, common::help::imglode)) return *status;
  const conv::PictureToBmp imglode{
      "IMGLODE", "usage: IMGLODE FILE", [](std::string_view file, conv::ByteSink* sink, std::string* error) {
        conv::OrientedPicture picture;
        return conv::read_picture_by_content(file, &picture, error) &&
               conv::write_oriented_bmp(picture.picture, picture.orientation, sink);
      }};
  return conv::run_picture_to_bmp(imglode, argc, argv);
}
