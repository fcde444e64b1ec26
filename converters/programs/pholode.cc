// SPDX-License-Identifier: GPL-3.0-or-later
// PHOLODE: a JPEG, turned upright, as a bitmap beside it.
#include <string>

#include "src/common/program_help.h"
#include "converters/picture/jpeg_decoder.h"
#include "converters/picture/orientation.h"
#include "converters/programs/picture_to_bmp.h"

namespace {

// What --help tells about the program.
const common::ProgramHelp kHelp{
    "PHOLODE", "PHOLODE FILE.JPG",
    "Writes the JPEG picture FILE.JPG, turned upright as its camera recorded, as the\n"
    "bitmap FILE.BMP beside it.\n",
    ""};

bool convert(conv::ByteSource& in, conv::ByteSink* sink, std::string* error) {
  conv::JpegPicture jpeg;
  return conv::read_jpeg(in, &jpeg, error) && conv::write_oriented_bmp(jpeg.picture, jpeg.orientation, sink);
}

}  // namespace

int main(int argc, char** argv) {
  return conv::run_picture_to_bmp({.help = kHelp, .convert_stream = convert}, argc, argv);
}
