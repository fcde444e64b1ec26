// SPDX-License-Identifier: GPL-3.0-or-later
// Putting a name from a directory listing into a command line safely.
#pragma once

#include <string>
#include <string_view>

namespace common {

// *out receives the piece as it must stand in a command line for COMMAND: in
// double quotes when it holds a character COMMAND treats specially (blank, tab,
// "<", ">", "|") or a wildcard character ("*", "?", "["), so that a name can
// never add a word, a redirection or a command, and a program given it never
// expands it into other files; unchanged otherwise, so ordinary lines read as on
// DOS. Quote each name on its own and append wildcards after it unquoted:
// quote(D + L) + "\\*.*" still expands in the program it is given to.
// A piece holding a double quote or a control character cannot be quoted safely:
// false, with *error saying so.
bool quote_piece(std::string_view piece, std::string* out, std::string* error);

}  // namespace common
