// SPDX-License-Identifier: GPL-3.0-or-later
// Splitting one COMMAND line into its words and redirections.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "src/common/word.h"

namespace common {

enum class OutputMode { none, create, append };

struct ParsedLine {
  std::vector<Word> words;  // the command and its arguments
  bool has_input = false;
  std::string input;  // after "<"
  OutputMode output_mode = OutputMode::none;
  std::string output;  // after ">" or ">>"
};

// Words are split at blanks and tabs; double quotes group characters (blanks and
// signs included) and may stand anywhere in a word ("my dir"\*.* is one word). An
// unquoted "<", ">" or ">>" takes the next word, with or without a blank between,
// as its file; the last of each kind wins. A backslash is an ordinary character.
// False with *error for an unterminated quote, a redirection without a file, or a
// "|" (there are no pipes).
bool parse_command_line(std::string_view line, ParsedLine* parsed, std::string* error);

}  // namespace common
