// SPDX-License-Identifier: GPL-3.0-or-later
// Shrinking a grey picture by area averaging: each new pixel is the mean of the
// part of the picture it covers, pixels cut by its edge weighed by the share of
// them it covers. Unlike sampling or whole-pixel boxes, this keeps thin lines
// and text as grey of their weight instead of dropping or doubling them.
#pragma once

#include <cstdint>

#include "converters/picture/picture.h"

namespace conv {

// The picture scaled to width x height, neither larger than the picture's own
// nor zero.
GreyPicture resize_by_area(const GreyPicture& picture, std::uint32_t width, std::uint32_t height);

}  // namespace conv
