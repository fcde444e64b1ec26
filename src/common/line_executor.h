// SPDX-License-Identifier: GPL-3.0-or-later
// Carrying out one command line the way COMMAND does: the code of COMMAND
// itself, which the command runner also uses in-process.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "src/dos/directory_listings.h"

namespace common {

// Parses and runs `line`: a built-in (COPY, DEL, REN; REM, which does nothing),
// or a program found as find_program finds it (with this program's directory
// last) and started directly with the line's words. `environment` ("NAME=value") takes the place
// of this process's entries of the same names in a started program's
// environment. Returns the command's exit status; 1 after a message for bad
// input, which changes no file. `listings`, when given, serves the program
// search (program_search.h) of this line and the lines after it.
int carry_out_line(std::string_view line, std::span<const std::string> environment,
                   dos::DirectoryListings* listings);

}  // namespace common
