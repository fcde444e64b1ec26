// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/common/replaced_characters.h"

#include <charconv>
#include <cstdlib>
#include <string>

#include "src/dos/file.h"

namespace common {

// Passes counts between processes through a file named in the environment: one function appends a
// line, the other adds up the lines of such a text. Appending returns no status and drops the
// error text.
void record_replaced(const ReplacedCharacters& replaced) {
  const char* file = std::getenv(kReplacedVariable);
  if (file == nullptr || *file == '\0' || replaced.total() == 0) return;
  const std::string record = std::to_string(replaced.read) + " " + std::to_string(replaced.lost) + "\n";
  dos::File out;
  std::string error;
  if (dos::open_file(file, dos::OpenMode::append, &out, &error)) out.write_all(record.data(), record.size());
}

ReplacedCharacters sum_replaced(std::string_view text) {
  ReplacedCharacters sum;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    long read = 0, lost = 0;
    const char* last = line.data() + line.size();
    const auto first = std::from_chars(line.data(), last, read);
    // A line such as "4" ends right after its number, so the pointer is compared with last before
    // it is read.
    if (first.ec == std::errc() && first.ptr < last && *first.ptr == ' ') {
      const auto second = std::from_chars(first.ptr + 1, last, lost);
      if (second.ec == std::errc() && second.ptr == last && read >= 0 && lost >= 0) {
        sum.read += read;
        sum.lost += lost;
      }
    }
    // The last line counts even without a line feed. Going on would loop for ever, since npos + 1
    // wraps to 0 and removes nothing.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return sum;
}

}  // namespace common
