// SPDX-License-Identifier: GPL-3.0-or-later
// MONOCUT's command line: FILE [/O [OUT]] [/nnn] [/H] [/F], in any order.
#pragma once

#include <string>
#include <vector>

#include "converters/picture/monochrome.h"

namespace conv {

inline constexpr const char* kMonocutUsage = "usage: MONOCUT FILE [/O [OUT]] [/nnn] [/H] [/F]";

struct MonocutCommand {
  std::string input;
  std::string output;  // the input itself for "/O" alone; FILE with .MON without /O
  MonoOptions options;
  bool full_size = false;  // /F: only as far down as PICPAK's width limit, not to one page
};

// The variable that asks for /F in every MONOCUT run, for a folder of maps and
// plans: FOLMA's recipes run MONOCUT with the environment FOLMA was given.
inline constexpr char kFullPicturesVariable[] = "KIT_PICTURES";
inline constexpr char kFullPicturesValue[] = "full";

// The options are /O (output file: the next word unless it is an option, else
// the input itself), /nnn (threshold, one to three digits, 0 to 255), /H
// (dithering, for photos) and /F (full size), letters in either case. Every other word is a file name.
// False for a wrong command line: no input file, two input files, /O twice, a
// threshold above 255.
bool parse_monocut_command(const std::vector<std::string>& words, MonocutCommand* command);

}  // namespace conv
