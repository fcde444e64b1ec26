// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a standard stream goes to a terminal, where a progress line that
// rewrites itself can be read, rather than to a pipe or a file.
#pragma once

namespace dos {

bool standard_output_is_terminal();
bool standard_error_is_terminal();

}  // namespace dos
