// SPDX-License-Identifier: GPL-3.0-or-later
// The termios speed codes and the bit rates they stand for, for the serial
// port and the pseudo-terminal.
#pragma once

#include <termios.h>

#include <cstdint>

namespace dos {

// The code of a rate that termios has one for; false when it has none.
bool speed_code(std::uint32_t bits_per_second, speed_t* code);
// The rate a code stands for; 0 for a code not known here.
std::uint32_t bits_per_second(speed_t code);

}  // namespace dos
