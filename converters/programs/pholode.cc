// SPDX-License-Identifier: GPL-3.0-or-later
// PHOLODE: a JPEG, turned upright, as a bitmap beside it.
#include "src/common/help_texts.h"
#include "converters/picture/jpeg_decoder.h"
#include "converters/picture/orientation.h"
#include "converters/programs/picture_to_bmp.h"

int main(int argc, char** argv) {
  if (const auto status = common::answer_help_or_version(argc, argv, common::help::pholode)) return *status;
  const conv::PictureToBmp pholode{"PHOLODE",
                                   "usage: PHOLODE FILE.JPG",
                                   {},
                                   [](conv::ByteSource& in, conv::ByteSink* sink, std::string* error) {
                                     conv::JpegPicture jpeg;
                                     return conv::read_jpeg(in, &jpeg, error) &&
                                            conv::write_oriented_bmp(jpeg.picture, jpeg.orientation, sink);
                                   }};
  return conv::run_picture_to_bmp(pholode, argc, argv);
}
