// SPDX-License-Identifier: GPL-3.0-or-later
// COMMAND, the kit's command processor: COMMAND /C line.
#include <iostream>
#include <string>

#include "src/common/program_help.h"
#include "src/common/line_executor.h"

namespace {

// What --help tells about the program.
const common::ProgramHelp kHelp{
    "COMMAND", "COMMAND /C LINE",
    "The kit's command processor: runs one command line, with the built-in\n"
    "commands COPY, DEL and REN and the redirections <FILE, >FILE and >NUL. The\n"
    "kit's programs start each other through it; COMSPEC may name it.\n",
    "  /C LINE    run LINE (given as one word or as several) and end with its status\n"};

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = common::answer_help_or_version(argc, argv, kHelp)) return *status;
  const std::string option = argc >= 2 ? argv[1] : "";
  if (option != "/C" && option != "/c") {
    std::cerr << "usage: COMMAND /C line" << std::endl;
    return 1;
  }
  // The runner passes the line as one argument; typed from a shell it may come
  // as several, which are joined as DOS would have read them.
  std::string line;
  for (int i = 2; i < argc; ++i) {
    if (i > 2) line += ' ';
    line += argv[i];
  }
  return common::carry_out_line(line, {}, nullptr);
}
