// Carrying out one COMMAND line.
#pragma once

#include <string_view>

namespace command {

// Parses and runs `line`: a built-in, or a program found as find_program finds it
// (with this program's directory last) and started directly with the line's
// words. Returns the command's exit status; 1 after a message for bad input,
// which changes no file.
int run_line(std::string_view line);

}  // namespace command
