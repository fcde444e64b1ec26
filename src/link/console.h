// SPDX-License-Identifier: GPL-3.0-or-later
// Where the link's lines go: standard output for progress, standard error for
// failures. Every piece reaches its stream the moment it is written, also when
// the stream is a pipe or a file, since a front end watches for "Ready to Send".
#pragma once

#include <string>
#include <string_view>

namespace uplink {

class Console {
 public:
  virtual ~Console() = default;
  virtual void out(std::string_view text) = 0;
  virtual void err(std::string_view text) = 0;
};

// Standard output and standard error, flushed after every piece.
Console& standard_console();

// printf-style formatting into a string.
[[gnu::format(printf, 1, 2)]] std::string format(const char* pattern, ...);

}  // namespace uplink
