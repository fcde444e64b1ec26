// SPDX-License-Identifier: GPL-3.0-or-later
// Base-36 numbers as the add-in names and titles write them: "0".."9", then "a".."z".
#pragma once

#include <cstdint>
#include <string>

namespace creators {

// As many digits as the number needs: 0 -> "0", 35 -> "z", 36 -> "10".
std::string base36(std::uint64_t n);

// A text block's suffix: n / 36 in base 36, then the remainder as one digit, so
// blocks 0 to 1295 get exactly two characters and block 1296 gets "100".
std::string block_suffix(std::uint64_t n);

}  // namespace creators
