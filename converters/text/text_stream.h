// SPDX-License-Identifier: GPL-3.0-or-later
// A text read piece by piece, from a file, a pipe or memory, which can be read
// again from its start; and the judgement of its code as it is read.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "converters/text/text_code.h"

namespace conv {

// Where a streamed conversion reads its text, which it may read twice.
class TextSource {
 public:
  virtual ~TextSource() = default;
  // Up to n bytes into buffer; fewer only where the text ends. False on a read
  // error, with *error set.
  virtual bool read(char* buffer, std::size_t n, std::size_t* got, std::string* error) = 0;
  // Said once, when the text is going to be read again: so_far is what has been
  // read until now (a pipe keeps it, and all that follows, aside).
  virtual bool keep_for_rereading(std::string_view so_far, std::string* error) = 0;
  // The next read starts again at the beginning of the text.
  virtual bool reread(std::string* error) = 0;
};

// A text in memory as a TextSource.
class MemoryText : public TextSource {
 public:
  explicit MemoryText(std::string_view text) : text_(text) {}
  bool read(char* buffer, std::size_t n, std::size_t* got, std::string* error) override;
  bool keep_for_rereading(std::string_view, std::string*) override { return true; }
  bool reread(std::string*) override {
    at_ = 0;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// Takes each piece of the result; false with *error set when it cannot.
using TextSink = std::function<bool(std::string_view, std::string* error)>;

// A sink that appends every piece to *out.
TextSink append_to(std::string* out);

// Reads the next piece into *piece (resized to what came); *ended when it is the
// text's last.
bool read_piece(TextSource& in, std::size_t size, std::string* piece, bool* ended, std::string* error);

// Judges the code of the text from `in`, in pieces of piece_size bytes, and
// leaves in *first the text's first piece (*ended when it is also its last), with
// `in` ready to give the piece after it. When the first piece neither holds the
// whole text nor decides its code, the text is read once to judge it and then
// again from its start (a third time, to weigh EUC-JP against Shift-JIS, when it
// was valid UTF-8 beyond its first piece); only one piece is held. The verdict
// is that of detect_code on the whole text.
bool detect_stream_code(TextSource& in, std::size_t piece_size, std::string* first, bool* ended,
                        DetectedCode* code, std::string* error);

}  // namespace conv
