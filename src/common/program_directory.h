// SPDX-License-Identifier: GPL-3.0-or-later
// Where the kit's programs find their data files, the packer, the converters and
// each other.
#pragma once

#include <string>

namespace common {

// The program's own absolute path up to and including its last "/"; empty when
// the host cannot say where the program lies.
std::string program_directory();

}  // namespace common
