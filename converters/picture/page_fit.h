// SPDX-License-Identifier: GPL-3.0-or-later
// The size a picture takes to fit one page of the organiser's bitmap viewer:
// PICPAK cuts a bitmap into tiles of 80 x 80 pixels and puts at most 36 on a
// page, in whole rows of tiles.
#pragma once

#include <cstdint>

namespace conv {

inline constexpr std::uint32_t kPageTile = 80;
inline constexpr std::uint32_t kPageTiles = 36;

struct PictureSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool operator==(const PictureSize&) const = default;
};

// The largest size with the picture's proportions that one page holds, over
// every shape of page (c tile columns, 36 / c tile rows: 560 x 400, 320 x 720,
// 2880 x 80 ...); never larger than the picture itself, never a side of zero.
// A picture that fits a page keeps its size.
PictureSize fit_to_page(std::uint32_t width, std::uint32_t height);

// The page shape (its width and height in pixels, whole tiles) in which a
// picture of these proportions is shown largest, enlarged or not.
PictureSize page_shape_for(double width, double height);

}  // namespace conv
