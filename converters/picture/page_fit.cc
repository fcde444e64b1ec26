// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/picture/page_fit.h"

#include <algorithm>

namespace conv {

namespace {

// The shape that gives the picture the largest scale, at most `limit`.
PictureSize best_shape(double width, double height, double limit, double* scale) {
  PictureSize box;
  *scale = 0;
  for (std::uint32_t columns = 1; columns <= kPageTiles; ++columns) {
    const std::uint32_t bw = columns * kPageTile, bh = kPageTiles / columns * kPageTile;
    const double s = std::min({limit, bw / width, bh / height});
    if (s > *scale) {
      *scale = s;
      box = {bw, bh};
    }
  }
  return box;
}

}  // namespace

PictureSize page_shape_for(double width, double height) {
  double scale;
  return best_shape(std::max(width, 1e-6), std::max(height, 1e-6), 1e9, &scale);
}

PictureSize fit_to_page(std::uint32_t width, std::uint32_t height) {
  if (width == 0 || height == 0) return {width, height};
  double best;
  const PictureSize box = best_shape(width, height, 1.0, &best);
  const std::uint32_t box_w = box.width, box_h = box.height;
  if (best >= 1.0) return {width, height};
  // Rounded, a side never leaves its box nor drops below one pixel.
  const auto side = [best](std::uint32_t length, std::uint32_t box) {
    return std::clamp<std::uint32_t>(static_cast<std::uint32_t>(length * best + 0.5), 1, box);
  };
  return {side(width, box_w), side(height, box_h)};
}

}  // namespace conv
