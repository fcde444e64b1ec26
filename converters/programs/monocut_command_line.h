// MONOCUT's command line: FILE [/O [OUT]] [/nnn] [/H], in any order.
#pragma once

#include <string>
#include <vector>

#include "converters/picture/monochrome.h"

namespace conv {

inline constexpr const char* kMonocutUsage = "usage: MONOCUT FILE [/O [OUT]] [/nnn] [/H]";

struct MonocutCommand {
  std::string input;
  std::string output;  // the input itself for "/O" alone; FILE with .MON without /O
  MonoOptions options;
};

// The options are /O (output file: the next word unless it is an option, else
// the input itself), /nnn (threshold, one to three digits, 0 to 255) and /H
// (dithering), letters in either case. Every other word is a file name.
// False for a wrong command line: no input file, two input files, /O twice, a
// threshold above 255.
bool parse_monocut_command(const std::vector<std::string>& words, MonocutCommand* command);

}  // namespace conv
