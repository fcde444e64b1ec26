// SPDX-License-Identifier: GPL-3.0-or-later
// One HTML page that shows the add-ins of a folder as the organiser will show
// them, before anything is sent: text in the screen's columns, timetables as
// tables, picture pages as their 1-bit images, each with its title, viewer,
// size and the time its upload takes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace inspector {

// The text reader's screen width, in columns of one-byte characters.
inline constexpr std::size_t kScreenColumns = 48;
// The speed the upload times are given for.
inline constexpr std::int32_t kPreviewSpeed = 38400;

struct AddInFile {
  std::string name;  // as the page shows it: relative to the folder
  std::vector<std::uint8_t> bytes;
};

// The whole page, self-contained (pictures inline as PNG data). `folder` is the
// folder as the user named it. An add-in that is not sound is shown as such,
// with what is wrong with it. Every name and text from the files is escaped.
std::string html_page(std::string_view folder, const std::vector<AddInFile>& files);

}  // namespace inspector
