// SPDX-License-Identifier: GPL-3.0-or-later
// HTOX: an HTML page as text for the text reader, on standard output.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "converters/io/rereadable_input.h"
#include "converters/programs/text_command_line.h"
#include "converters/text/html_to_text.h"
#include "src/common/program_help.h"
#include "src/dos/file.h"

namespace {

// What --help tells about the program.
const common::ProgramHelp kHelp{
    "HTOX", "HTOX [/Cnn] FILE",
    "Writes the HTML page FILE as Shift-JIS text for the text reader on standard\n"
    "output: its title first, then its text.\n",
    "  /Cnn       wrap the text at nn columns (2 to 999); without it lines are not\n"
    "             wrapped\n"};

// Serves html_to_text as its output, and a short write ends the run with errno's reason in *error.
// True means only that stdio took the bytes: they may still sit in its buffer until main flushes
// it.
bool write_out(std::string_view bytes, std::string* error) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size()) return true;
  *error = std::string("cannot write standard output: ") + std::strerror(errno);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = common::answer_help_or_version(argc, argv, kHelp)) return *status;
  std::size_t columns = 0;
  std::string input;
  if (!conv::parse_text_command_line(argc, argv, &columns, &input)) {
    std::fprintf(stderr, "usage: HTOX [/Cnn] FILE\n");
    return 1;
  }
  std::string error;
  dos::File file;
  if (!dos::open_file(input, dos::OpenMode::read, &file, &error)) {
    std::fprintf(stderr, "HTOX: %s\n", error.c_str());
    return 1;
  }
  // The open file moves into page, so `file` must not be used after this line.
  conv::RereadableInput page(std::move(file), input);
  // Text written before a failure is not taken back, so exit status 1 is what tells a caller that
  // the output is incomplete.
  if (!conv::html_to_text(page, columns, write_out, &error)) {
    std::fprintf(stderr, "HTOX: %s\n", error.c_str());
    return 1;
  }
  // Bytes still buffered can fail as late as here, on a full disk for instance; unchecked, a cut
  // text would end with status 0.
  if (std::fflush(stdout) != 0) {
    std::perror("HTOX: cannot write standard output");
    return 1;
  }
  return 0;
}
