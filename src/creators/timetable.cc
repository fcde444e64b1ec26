// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/creators/timetable.h"

#include "src/common/shift_jis.h"

namespace creators::railpak {
namespace {

bool is_control(std::uint8_t b) { return b < 0x20 || b == 0x7F; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A line is a C string to the reader: a NUL byte ends it.
std::string_view up_to_nul(std::string_view piece) { return piece.substr(0, piece.find('\0')); }

// Writes a name as cells from the first cell on, up to the first control byte or
// ";" and at most max_cells characters; cells beyond it keep what they held.
void write_cells(std::string_view text, std::uint8_t* cells, std::size_t max_cells) {
  std::size_t filled = 0;
  for (std::size_t i = 0; i < text.size() && filled < max_cells; ++filled) {
    const auto b = static_cast<std::uint8_t>(text[i]);
    if (is_control(b) || b == ';') break;
    std::uint8_t* cell = cells + 2 * filled;
    if (common::is_shift_jis_lead(b)) {
      // The byte after a lead byte completes the character, whatever it is.
      cell[0] = b;
      cell[1] = i + 1 < text.size() ? static_cast<std::uint8_t>(text[i + 1]) : 0;
      i += 2;
    } else {
      cell[0] = 0;
      cell[1] = b;
      i += 1;
    }
  }
}

}  // namespace

Timetable::Timetable() { tables.fill(kNoDeparture); }

void TimetableBuilder::first_pass(std::string_view piece, std::string* echo) {
  piece = up_to_nul(piece);
  if (piece.empty()) return;
  if (piece[0] == ';' && !have_title_) {
    have_title_ = true;
    std::string_view rest = piece.substr(1);
    *echo += "title=";
    *echo += rest;
    std::size_t n = 0;
    while (n < rest.size() && n < kTitleMax && !is_control(static_cast<std::uint8_t>(rest[n]))) ++n;
    table_.title.assign(rest.substr(0, n));
  } else if (is_letter(piece[0])) {
    // Mark lines after the fifteenth are ignored.
    if (mark_count_ == kMarks) return;
    ++mark_count_;
    table_.mark_letters[mark_count_] = piece[0];
    std::size_t colon = piece.find(':');
    if (colon == std::string_view::npos) return;
    std::string_view name = piece.substr(colon + 1);
    *echo += piece[0];
    *echo += '=';
    *echo += name;
    write_cells(name, table_.mark_names.data() + (mark_count_ - 1) * kMarkNameCells * 2, kMarkNameCells - 1);
  }
}

void TimetableBuilder::second_pass(std::string_view piece, std::string* echo) {
  piece = up_to_nul(piece);
  if (piece.empty()) return;
  if (piece[0] == '#') {
    section_ = (section_ + 1) % kSections;
    std::string_view name = piece.substr(1);
    *echo += static_cast<char>('0' + section_);
    *echo += '=';
    *echo += name;
    write_cells(name, table_.section_names.data() + section_ * kSectionNameCells * 2, kSectionNameCells - 1);
  } else if (is_digit(piece[0]) && section_ >= 0) {
    take_time_line(piece);
  }
}

void TimetableBuilder::take_time_line(std::string_view piece) {
  int hour = piece[0] - '0';
  if (piece.size() > 1 && is_digit(piece[1])) hour = hour * 10 + (piece[1] - '0');
  hour %= 24;
  std::size_t colon = piece.find(':');
  if (colon == std::string_view::npos) return;

  // The minute number is kept modulo a day as its digits come, so any number of
  // digits lands where (hour * 60 + minute number) modulo 1440 says.
  int minute = 0;
  std::uint8_t marks = 0;
  bool has_minute = false;
  std::uint8_t* table = table_.tables.data() + section_ * kMinutesPerDay;
  for (std::size_t i = colon;; ++i) {
    const bool end = i == piece.size();
    const char c = end ? '\0' : piece[i];
    if (!end && is_digit(c)) {
      minute = (minute * 10 + (c - '0')) % kMinutesPerDay;
      has_minute = true;
    } else if (!end && is_letter(c)) {
      for (int k = 1; k <= kMarks; ++k) {
        if (table_.mark_letters[k] == c) marks = static_cast<std::uint8_t>(marks * 16 + k);
      }
    } else {
      if (has_minute) table[(hour * 60 + minute) % kMinutesPerDay] = marks;
      minute = 0;
      marks = 0;
      has_minute = false;
      if (end || c == '\n' || c == ';') return;
    }
  }
}

}  // namespace creators::railpak
