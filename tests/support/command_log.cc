// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/command_log.h"

namespace kit_test {

// Cuts the text at newlines, then each entry at its first two tabs.
std::vector<LoggedLine> parse_command_log(const std::string& text) {
  std::vector<LoggedLine> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    // A last entry without a newline still counts; pos then passes the end and stops the loop.
    if (end == std::string::npos) end = text.size();
    const std::string entry = text.substr(pos, end - pos);
    pos = end + 1;
    const std::size_t tab1 = entry.find('\t');
    const std::size_t tab2 = tab1 == std::string::npos ? tab1 : entry.find('\t', tab1 + 1);
    if (tab2 == std::string::npos) continue;
    // Further tabs stay in the line.
    lines.push_back({entry.substr(0, tab1), entry.substr(tab1 + 1, tab2 - tab1 - 1), entry.substr(tab2 + 1)});
  }
  return lines;
}

}  // namespace kit_test
