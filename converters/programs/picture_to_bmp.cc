// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/programs/picture_to_bmp.h"

#include <cstdio>
#include <cstring>

#include "src/dos/file.h"
#include "converters/io/file_names.h"
#include "converters/io/file_source.h"
#include "converters/io/write_output.h"

namespace conv {

// Takes one picture file from the command line to a bitmap beside it: PIC.GIF becomes PIC.BMP. The
// input is opened or read first, then compared with the output, and only then does write_output
// run the program's converter. A failure at any step prints a message and returns 1.
int run_picture_to_bmp(const PictureToBmp& program, int argc, char** argv) {
  if (const auto status = common::answer_help_or_version(argc, argv, program.help)) return *status;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %.*s\n", static_cast<int>(program.help.usage.size()),
                 program.help.usage.data());
    return 1;
  }
  const std::string name(program.help.name);
  const std::string input = argv[1];
  const std::string output = with_extension(input, ".BMP");
  std::string file, error;
  dos::File opened;
  // A streaming converter needs the file only opened; the other gets all its bytes in memory.
  if (program.convert_stream ? !dos::open_file(input, dos::OpenMode::read, &opened, &error)
                             : !dos::read_file(input, &file, &error)) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
    return 1;
  }
  // An input already named PIC.BMP yields its own name as output, so this must come before
  // write_output.
  if (dos::same_file(input, output)) {
    std::fprintf(stderr, "%s: %s: the bitmap would replace its own input\n", name.c_str(), input.c_str());
    return 1;
  }
  FileSource source(&opened);
  const bool written = write_output(
      output,
      [&](ByteSink* sink, std::string* why) {
        return program.convert_stream ? program.convert_stream(source, sink, why)
                                      : program.convert(file, sink, why);
      },
      &error);
  if (!written) {
    // A read error in the source takes precedence over the converter's message, which may describe
    // only its consequence.
    const char* why = source.failure() != 0 ? std::strerror(source.failure()) : error.c_str();
    std::fprintf(stderr, "%s: %s: %s\n", name.c_str(), input.c_str(), why);
    return 1;
  }
  return 0;
}

}  // namespace conv
