// SPDX-License-Identifier: GPL-3.0-or-later
// The timetable RAILPAK builds from its source, held exactly as its three
// regions go into the add-in.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace creators::railpak {

inline constexpr int kSections = 3;
inline constexpr int kMarks = 15;
inline constexpr std::size_t kTitleMax = 54;
inline constexpr std::size_t kSectionNameCells = 27;  // at most 26 filled
inline constexpr std::size_t kMarkNameCells = 13;     // at most 12 filled
inline constexpr int kMinutesPerDay = 1440;
inline constexpr std::uint8_t kNoDeparture = 0xFF;

struct Timetable {
  Timetable();

  std::string title;
  // Section names 0..2, 54 bytes each: cells of two bytes, high byte first.
  std::array<std::uint8_t, kSections * kSectionNameCells * 2> section_names{};
  // Mark names 1..15, 26 bytes each.
  std::array<std::uint8_t, kMarks * kMarkNameCells * 2> mark_names{};
  // Section tables 0..2, one byte per minute of the day.
  std::array<std::uint8_t, kSections * kMinutesPerDay> tables{};
  // Letters of marks 1..15 (index 0 unused); 0 is no letter and matches none.
  std::array<char, kMarks + 1> mark_letters{};

  std::uint8_t departure(int section, int minute) const {
    return tables[static_cast<std::size_t>(section * kMinutesPerDay + minute)];
  }
};

// Takes the source's lines in two passes, as RAILPAK reads them: first the title
// and the marks, then the sections and their departures. Each call gets one
// piece of a line (line feed included where the line ends) and appends to *echo
// what the line echoes on standard output.
class TimetableBuilder {
 public:
  void first_pass(std::string_view piece, std::string* echo);
  void second_pass(std::string_view piece, std::string* echo);
  const Timetable& timetable() const { return table_; }

 private:
  void take_time_line(std::string_view piece);

  Timetable table_;
  bool have_title_ = false;
  int mark_count_ = 0;
  int section_ = -1;  // none selected yet
};

}  // namespace creators::railpak
