// SPDX-License-Identifier: GPL-3.0-or-later
// Where the running program lies.
#pragma once

#include <string>

namespace dos {

// The program's own absolute path, as the host reports it (not argv[0]).
std::string program_path();

}  // namespace dos
