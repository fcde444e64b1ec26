// What an add-in holds, shown as a person wants to see it: a text block as
// UTF-8 text, a timetable as sections, marks and departures, a picture page as
// a PNG image.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "packer/viewer_image.h"

namespace inspector {

// The bytes of region i of a viewer image.
std::span<const std::uint8_t> region(std::span<const std::uint8_t> image,
                                     const addin::ViewerImage& header, std::size_t i);

// The text of a txtread block, up to its 0x1A padding, line ends as LF.
std::string render_text(std::span<const std::uint8_t> block);

// An rtrain timetable from its three regions: names, marks, then per section
// the departures hour by hour, each minute followed by its marks in brackets.
std::string render_timetable(std::span<const std::uint8_t> section_names,
                             std::span<const std::uint8_t> mark_names,
                             std::span<const std::uint8_t> tables);

// A one-line account of a bmpview page block.
std::string describe_page(std::span<const std::uint8_t> block);

// The page as a greyscale PNG: its tiles in TC columns, set bits dark, down to
// the last tile row that holds a set bit.
bool render_page_png(std::span<const std::uint8_t> block, std::vector<std::uint8_t>* png,
                     std::string* error);

}  // namespace inspector
