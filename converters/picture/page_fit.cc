#include "converters/picture/page_fit.h"

#include <algorithm>

namespace conv {

PictureSize fit_to_page(std::uint32_t width, std::uint32_t height) {
  if (width == 0 || height == 0) return {width, height};
  double best = 0;
  std::uint32_t box_w = 0, box_h = 0;
  for (std::uint32_t columns = 1; columns <= kPageTiles; ++columns) {
    const std::uint32_t bw = columns * kPageTile, bh = kPageTiles / columns * kPageTile;
    const double scale = std::min({1.0, static_cast<double>(bw) / width, static_cast<double>(bh) / height});
    if (scale > best) {
      best = scale;
      box_w = bw;
      box_h = bh;
    }
  }
  if (best >= 1.0) return {width, height};
  // Rounded, a side never leaves its box nor drops below one pixel.
  const auto side = [best](std::uint32_t length, std::uint32_t box) {
    return std::clamp<std::uint32_t>(static_cast<std::uint32_t>(length * best + 0.5), 1, box);
  };
  return {side(width, box_w), side(height, box_h)};
}

}  // namespace conv
