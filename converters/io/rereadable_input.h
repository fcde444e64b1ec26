// SPDX-License-Identifier: GPL-3.0-or-later
// A file, a pipe or a terminal as a text that can be read twice: a file on disk
// is read again from where it started; from anything else, what is read is kept
// in a temporary file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "converters/text/text_stream.h"
#include "src/dos/file.h"

namespace conv {

class RereadableInput : public TextSource {
 public:
  // `name` says what is read in messages ("standard input", a file's name).
  RereadableInput(dos::File file, std::string name);

  bool read(char* buffer, std::size_t n, std::size_t* got, std::string* error) override;
  bool keep_for_rereading(std::string_view so_far, std::string* error) override;
  bool reread(std::string* error) override;

 private:
  bool failed(const std::string& what, std::string* error) const;

  dos::File in_;
  std::string name_;
  std::int64_t start_ = -1;  // where a file on disk began; -1 for a pipe
  dos::File spool_;
  bool spooling_ = false;
  bool from_spool_ = false;
};

}  // namespace conv
