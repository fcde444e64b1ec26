// SPDX-License-Identifier: GPL-3.0-or-later
// The frame of PICLODE, PHOLODE and IMGLODE: one picture file in, a bitmap
// beside it out.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "src/common/program_help.h"
#include "converters/picture/byte_sink.h"
#include "converters/picture/byte_source.h"

namespace conv {

struct PictureToBmp {
  // Its --help text; its name begins each message, its usage the usage line.
  const common::ProgramHelp& help;
  // Decodes the file's bytes and writes the bitmap; false with a message.
  std::function<bool(std::string_view file, ByteSink* sink, std::string* error)> convert = {};
  // The same for a decoder that reads the file as it goes (and so refuses a
  // file that is no picture on its first bytes); used in place of convert when set.
  std::function<bool(ByteSource& in, ByteSink* sink, std::string* error)> convert_stream = {};
};

// Runs the program on its arguments: --help or --version, or exactly one file
// name. The bitmap takes the input's name with the extension .BMP. Returns the
// exit status.
int run_picture_to_bmp(const PictureToBmp& program, int argc, char** argv);

}  // namespace conv
