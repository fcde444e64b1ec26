// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/dos/process_mark.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <string>

namespace dos {
namespace {

// The whole of `text` as a number.
template <typename Number>
bool whole_number(std::string_view text, Number* number) {
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, *number);
  return ec == std::errc() && stop == end;
}

struct ProcessFacts {
  long parent = 0;
  unsigned long long start = 0;  // clock ticks after the host's boot
};

// From /proc/PID/stat: "PID (NAME) STATE PARENT ..." with the start time the
// 22nd field. The name may hold blanks and parentheses, so the fields are
// counted from the last ')'.
bool facts_of(long pid, ProcessFacts* facts) {
  const std::string path = "/proc/" + std::to_string(pid) + "/stat";
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[1024];
  const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
  ::close(fd);
  if (n <= 0) return false;
  const std::string_view text(buffer, static_cast<std::size_t>(n));
  const std::size_t name_end = text.rfind(')');
  if (name_end == std::string_view::npos) return false;
  std::string_view rest = text.substr(name_end + 1);
  // Fields 3 (the state) to 22, each after one blank.
  std::string_view fields[20];
  for (std::string_view& field : fields) {
    if (rest.empty() || rest.front() != ' ') return false;
    rest.remove_prefix(1);
    const std::size_t end = rest.find(' ');
    field = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
  }
  const std::string_view parent = fields[1], start = fields[19];
  return whole_number(parent, &facts->parent) && whole_number(start, &facts->start);
}

}  // namespace

std::string process_mark() {
  const long pid = ::getpid();
  ProcessFacts facts;
  if (!facts_of(pid, &facts)) return "";
  return std::to_string(pid) + ":" + std::to_string(facts.start);
}

bool started_by(std::string_view mark) {
  const std::size_t colon = mark.find(':');
  if (colon == std::string_view::npos) return false;
  long pid = 0;
  unsigned long long start = 0;
  if (!whole_number(mark.substr(0, colon), &pid) || !whole_number(mark.substr(colon + 1), &start) ||
      pid <= 0) {
    return false;
  }
  // Up the line of parents; a chain longer than any host keeps ends the search.
  long ancestor = ::getppid();
  for (int step = 0; step < 4096 && ancestor > 0; ++step) {
    ProcessFacts facts;
    if (!facts_of(ancestor, &facts)) return false;
    if (ancestor == pid) return facts.start == start;
    ancestor = facts.parent;
  }
  return false;
}

}  // namespace dos
