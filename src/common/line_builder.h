// SPDX-License-Identifier: GPL-3.0-or-later
// Builds one command line from literal text and names. A name (a file or a
// program) is quoted when it holds a character that COMMAND treats specially,
// so that it stays one word whatever it holds (quote.h); a name that cannot be
// quoted safely makes the whole line fail.
#pragma once

#include <string>
#include <string_view>

namespace common {

class LineBuilder {
 public:
  // Text of the line itself: command words, blanks, redirections, patterns.
  LineBuilder& text(std::string_view literal);
  // One name, quoted where it must be.
  LineBuilder& name(std::string_view piece);
  // The line, or false with the first refusal in *error.
  bool finish(std::string* line, std::string* error) const;

 private:
  std::string line_;
  std::string error_;
};

}  // namespace common
