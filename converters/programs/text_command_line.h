// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of the converters that write text for the text reader:
// "[/Cnn] FILE", the option in any place.
#pragma once

#include <cstddef>
#include <string>

namespace conv {

// The width from "/Cnn" (2 to 999; 0 when not given) and the one file name.
// False when the words do not fit that form.
bool parse_text_command_line(int argc, char** argv, std::size_t* columns, std::string* input);

}  // namespace conv
