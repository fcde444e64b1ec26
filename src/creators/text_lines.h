// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a DOS text file as the timetable reader sees it: carriage returns are
// dropped, a 0x1A byte ends the text, and a line longer than the reader's limit
// comes in pieces, each taken as a line of its own.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace creators {

class TextLines {
 public:
  // Fills a buffer with up to n bytes: the count, 0 at the end, -1 on an error.
  using Read = std::function<std::ptrdiff_t(void* buffer, std::size_t n)>;

  // max_piece: the most bytes of one piece, its line feed included.
  TextLines(Read read, std::size_t max_piece, std::size_t buffer_size = 8192);

  // The next piece, its line feed kept when the line ends there. False at the
  // end of the text or after a read error (see failed()).
  bool next(std::string* piece);
  bool failed() const { return failed_; }

 private:
  bool fill();

  Read read_;
  std::size_t max_piece_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool at_end_ = false;
  bool failed_ = false;
};

}  // namespace creators
