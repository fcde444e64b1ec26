// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer image: the payload of an add-in and the whole of a template. It
// names its viewer and lists the data regions the creators fill; see
// docs/addin-format.md.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace addin {

inline constexpr std::uint8_t kImageMagic[4] = {'V', 'K', 'V', 'W'};
inline constexpr std::uint16_t kImageVersion = 1;
inline constexpr std::size_t kImageViewerField = 16;  // NUL-padded
inline constexpr std::size_t kImageHeaderSize = 24;   // before the region table

struct ImageRegion {
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
};

struct ViewerImage {
  std::string viewer;
  std::vector<ImageRegion> regions;
};

struct RegionContent {
  std::uint32_t offset = 0;
  std::span<const std::uint8_t> bytes;
};

// An image for the viewer holding the given regions (ascending, apart, after the
// region table); every other byte is 0. False with *error when they do not fit.
bool make_viewer_image(std::string_view viewer, std::span<const RegionContent> regions,
                       std::vector<std::uint8_t>* image, std::string* error);

// Reads the header and region table, checking that every region lies inside the
// image, after the table, in ascending order without overlap.
bool read_viewer_image(std::span<const std::uint8_t> image, ViewerImage* out, std::string* error);

}  // namespace addin
