// SPDX-License-Identifier: GPL-3.0-or-later
// The log that the logging COMSPEC (logging_comspec.cc) writes: one entry per
// command line, "<id>\t<parent id>\t<line>\n".
#pragma once

#include <string>
#include <vector>

namespace kit_test {

struct LoggedLine {
  std::string id;      // the logging process
  std::string parent;  // the logged line whose program ran this one; empty for the first
  std::string line;
};

// The entries of a log's text, in order; malformed ones are left out.
std::vector<LoggedLine> parse_command_log(const std::string& text);

}  // namespace kit_test
