// SPDX-License-Identifier: GPL-3.0-or-later
// PICLODE: the first frame of a GIF as a bitmap beside it.
#include <string>

#include "src/common/program_help.h"
#include "converters/picture/bmp_writer.h"
#include "converters/picture/gif_decoder.h"
#include "converters/programs/picture_to_bmp.h"

namespace {

// What --help tells about the program.
const common::ProgramHelp kHelp{"PICLODE", "PICLODE FILE.GIF",
                                "Writes the first frame of the GIF picture FILE.GIF as the bitmap FILE.BMP\n"
                                "beside it.\n",
                                ""};

bool convert(conv::ByteSource& in, conv::ByteSink* sink, std::string* error) {
  conv::Picture picture;
  return conv::read_gif_first_frame(in, &picture, error) && conv::write_picture_bmp(picture, sink);
}

}  // namespace

int main(int argc, char** argv) {
  return conv::run_picture_to_bmp({.help = kHelp, .convert_stream = convert}, argc, argv);
}
