// SPDX-License-Identifier: GPL-3.0-or-later
// Small bitmaps made by the tests themselves, for behaviour that needs a
// picture but not a particular one.
#pragma once

#include <cstdint>
#include <string>

namespace kit_test {

// A whole bottom-up BMP file of width x height pixels at `bits` (1, 4, 8 or
// 24) per pixel: a grey palette for the paletted depths, a pattern of pixels.
std::string bitmap_file(std::uint32_t width, std::uint32_t height, unsigned bits);

}  // namespace kit_test
