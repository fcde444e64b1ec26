// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/text/shift_jis_wrap.h"

#include <cstdint>

#include "src/common/shift_jis.h"

namespace conv {
namespace {

// Cuts Shift-JIS text to a width where a character takes as many columns as it has bytes, so sizes
// in bytes serve as widths. Cutting, wrapping and prefixes all rely on char_length, which keeps a
// lead byte and the byte after it together and counts a lead byte that ends the text as one.
// Wrapping fills one current line, and cut carries on from whatever that line already holds.
std::size_t char_length(std::string_view s, std::size_t i) {
  return common::is_shift_jis_lead(static_cast<std::uint8_t>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

// Cuts a piece that has no blanks to mind into full-width lines; the last,
// part-filled line is left in *rest.
void cut(std::string_view piece, std::size_t columns, std::vector<std::string>* lines, std::string* rest) {
  for (std::size_t i = 0; i < piece.size();) {
    const std::size_t n = char_length(piece, i);
    if (rest->size() + n > columns) {
      lines->push_back(std::move(*rest));
      // A moved-from string has no promised content, so it is emptied before it is filled again.
      rest->clear();
    }
    rest->append(piece.substr(i, n));
    i += n;
  }
}

}  // namespace

std::string_view shift_jis_prefix(std::string_view text, std::size_t max_bytes) {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t n = char_length(text, i);
    if (i + n > max_bytes) break;
    i += n;
  }
  return text.substr(0, i);
}

std::vector<std::string> wrap_shift_jis(std::string_view line, std::size_t columns, bool keep_blanks) {
  std::vector<std::string> lines;
  if (columns < 2 || line.size() <= columns) {
    lines.emplace_back(line);
    return lines;
  }
  std::string current;
  if (keep_blanks) {
    cut(line, columns, &lines, &current);
    lines.push_back(std::move(current));
    return lines;
  }
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ') {
      std::size_t j = i;
      while (j < line.size() && line[j] == ' ') ++j;
      // Blanks at the start of a wrapped line are dropped; elsewhere kept.
      if (!current.empty() || lines.empty()) {
        // The test is strict, so blanks stay only if a column is left after them: with 4 columns,
        // "ab" and four blanks make 6, and "ab" goes out alone.
        if (current.size() + (j - i) < columns) {
          current.append(j - i, ' ');
        } else {
          lines.push_back(std::move(current));
          current.clear();
        }
      }
      i = j;
      continue;
    }
    if (char_length(line, i) == 2) {
      cut(line.substr(i, 2), columns, &lines, &current);
      i += 2;
      continue;
    }
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ' && char_length(line, j) == 1) ++j;
    const std::string_view word = line.substr(i, j - i);
    // A word wider than a whole line starts on the current one, since cut has to split it anyway.
    if (current.size() + word.size() > columns && word.size() <= columns && !current.empty()) {
      while (!current.empty() && current.back() == ' ') current.pop_back();
      lines.push_back(std::move(current));
      current.clear();
    }
    cut(word, columns, &lines, &current);
    i = j;
  }
  while (!current.empty() && current.back() == ' ') current.pop_back();
  // Blanks dropped at the width can leave current empty here, and then no extra line is added.
  if (!current.empty() || lines.empty()) lines.push_back(std::move(current));
  return lines;
}

}  // namespace conv
