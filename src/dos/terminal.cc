// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/dos/terminal.h"

#include <unistd.h>

namespace dos {

// Only an isatty result of 1 counts, so a closed descriptor gives false.
bool standard_output_is_terminal() { return isatty(STDOUT_FILENO) == 1; }
bool standard_error_is_terminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace dos
