// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/text/text_stream.h"

#include <algorithm>

namespace conv {

// Reads a text in pieces, lets a CodeDetector judge them, and returns the verdict with the first
// piece, so that a caller can go on from the start. A short read marks the end of the text. A
// rewind comes only after keep_for_rereading has been called.
bool MemoryText::read(char* buffer, std::size_t n, std::size_t* got, std::string*) {
  *got = std::min(n, text_.size() - at_);
  std::copy_n(text_.data() + at_, *got, buffer);
  at_ += *got;
  return true;
}

bool read_piece(TextSource& in, std::size_t size, std::string* piece, bool* ended, std::string* error) {
  piece->resize(size);
  std::size_t got = 0;
  if (!in.read(piece->data(), size, &got, error)) return false;
  // A text of 8 bytes read by 4 gives pieces of 4, 4 and 0; only the empty one sets *ended.
  piece->resize(got);
  *ended = got < size;
  return true;
}

bool detect_stream_code(TextSource& in, std::size_t piece_size, std::string* first, bool* ended,
                        DetectedCode* code, std::string* error) {
  std::string& piece = *first;
  if (!read_piece(in, piece_size, &piece, ended, error)) return false;
  CodeDetector detector;
  detector.look_at(piece);
  if (!*ended && !detector.decided()) {
    // Must come before the loop, which overwrites the only piece held.
    if (!in.keep_for_rereading(piece, error)) return false;
    while (!*ended && !detector.decided()) {
      if (!read_piece(in, piece_size, &piece, ended, error)) return false;
      detector.look_at(piece);
    }
    if (detector.wants_second_look()) {
      if (!in.reread(error)) return false;
      for (*ended = false; !*ended;) {
        if (!read_piece(in, piece_size, &piece, ended, error)) return false;
        detector.weigh(piece);
      }
    }
    if (!in.reread(error) || !read_piece(in, piece_size, &piece, ended, error)) return false;
  } else if (*ended && detector.wants_second_look()) {
    // The piece still holds the whole text, so no rereading is needed.
    detector.weigh(piece);
  }
  *code = detector.verdict();
  return true;
}

TextSink append_to(std::string* out) {
  return [out](std::string_view piece, std::string*) {
    out->append(piece);
    return true;
  };
}

}  // namespace conv
