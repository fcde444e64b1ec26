// SPDX-License-Identifier: GPL-3.0-or-later
// The largest picture a converter takes: the dimensions are checked against it,
// in 64-bit arithmetic, before any memory is taken for the pixels.
#pragma once

#include <cstdint>
#include <string>

namespace conv {

// 8192 x 8192: a 64-megapixel photo fits; a colour picture of this size takes
// 192 MiB while it is converted.
inline constexpr std::uint64_t kPixelBudget = std::uint64_t{1} << 26;

// False, with a message naming the size and the limit, when width x height is
// zero or more than kPixelBudget.
bool check_pixel_budget(std::uint64_t width, std::uint64_t height, std::string* error);

}  // namespace conv
