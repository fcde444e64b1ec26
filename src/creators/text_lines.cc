// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/creators/text_lines.h"

namespace creators {

TextLines::TextLines(Read read, std::size_t max_piece, std::size_t buffer_size)
    : read_(std::move(read)), max_piece_(max_piece), buffer_(buffer_size) {}

// Overwrites the whole buffer, so it may run only when every byte in it has been taken.
bool TextLines::fill() {
  if (at_end_) return false;
  std::ptrdiff_t got = read_(buffer_.data(), buffer_.size());
  if (got <= 0) {
    failed_ = got < 0;
    at_end_ = true;
    return false;
  }
  begin_ = 0;
  end_ = static_cast<std::size_t>(got);
  return true;
}

bool TextLines::next(std::string* piece) {
  piece->clear();
  // The limit counts kept bytes, so dropped carriage returns don't shorten a piece.
  while (piece->size() < max_piece_) {
    if (begin_ == end_ && !fill()) break;
    char c = buffer_[begin_++];
    if (c == '\r') continue;
    if (c == '\x1a') {
      at_end_ = true;
      // Drops what is buffered after the 0x1A; at_end_ alone would only prevent refills.
      begin_ = end_;
      break;
    }
    piece->push_back(c);
    if (c == '\n') break;
  }
  return !piece->empty();
}

}  // namespace creators
