// SPDX-License-Identifier: GPL-3.0-or-later
// What an add-in holds, shown as a person wants to see it: a text block as
// UTF-8 text, a timetable as sections, marks and departures, a picture page as
// a PNG image.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "src/addin/viewer_image.h"

namespace inspector {

// The bytes of region i of a viewer image.
std::span<const std::uint8_t> region(std::span<const std::uint8_t> image, const addin::ViewerImage& header,
                                     std::size_t i);

// The text of a txtread block, up to its 0x1A padding, line ends as LF.
std::string render_text(std::span<const std::uint8_t> block);

// The text of a txtread block as the organiser's screen shows it: lines of at
// most `columns` columns (a one-byte character one, a two-byte character two),
// longer lines cut where the width ends, as UTF-8.
std::vector<std::string> screen_lines(std::span<const std::uint8_t> block, std::size_t columns);

// What an rtrain timetable holds, names as UTF-8.
struct Timetable {
  struct Departure {
    int minute = 0;
    std::uint8_t marks = 0;  // 0, a mark number, or two numbers in the two halves
  };
  struct Section {
    std::string name;
    bool has_table = false;  // false when the regions end before its table
    std::array<std::vector<Departure>, 24> hours;
  };
  std::vector<std::pair<int, std::string>> marks;  // the marks that have a name
  std::vector<Section> sections;
};

// The timetable of its three regions: section names, mark names, tables.
Timetable read_timetable(std::span<const std::uint8_t> section_names,
                         std::span<const std::uint8_t> mark_names, std::span<const std::uint8_t> tables);

// A departure's marks as the viewer shows them: "", "[1]", "[1,2]".
std::string marks_label(std::uint8_t marks);

// The timetable as text: names, marks, then per section the departures hour by
// hour, each minute followed by its marks in brackets.
std::string render_timetable(std::span<const std::uint8_t> section_names,
                             std::span<const std::uint8_t> mark_names, std::span<const std::uint8_t> tables);

// A one-line account of a bmpview page block.
std::string describe_page(std::span<const std::uint8_t> block);

// The page as a greyscale PNG: its tiles in TC columns, set bits dark, down to
// the last tile row that holds a set bit.
bool render_page_png(std::span<const std::uint8_t> block, std::vector<std::uint8_t>* png, std::string* error);

}  // namespace inspector
