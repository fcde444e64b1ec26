// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/batch/path_pieces.h"

#include "src/dos/ascii_case.h"
#include "src/dos/path.h"

namespace batch {
namespace {

// Index just past the last separator; 0 when there is none. A drive colon does
// not count, unlike dos::directory_part_length.
std::size_t past_last_separator(std::string_view path) {
  // The index runs one ahead of the byte looked at, so the unsigned counter can stop at 0 without
  // wrapping, and i is already the length of the directory part.
  for (std::size_t i = path.size(); i > 0; --i) {
    if (dos::is_separator(path[i - 1])) return i;
  }
  return 0;
}

// The header writes the same six as the default length of short_name(); the two must change
// together.
constexpr std::size_t kShortNameLength = 6;

bool is_utf8_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string short_name(std::string_view base, std::size_t length) {
  if (base.size() <= length) return std::string(base);
  // base[cut] is the first byte left out. While it is a continuation byte, the cut lies inside a
  // character and moves back to that character's start.
  std::size_t cut = length;
  while (cut > 0 && is_utf8_continuation(base[cut])) --cut;
  return std::string(base.substr(0, cut));
}

std::string numbered_short_name(std::string_view base, unsigned long k) {
  const std::string tail = "~" + std::to_string(k);
  // A tail of six bytes or more leaves no room for the base, and is kept whole even when it is
  // longer than six.
  const std::size_t room = tail.size() < kShortNameLength ? kShortNameLength - tail.size() : 0;
  return short_name(base, room) + tail;
}

PathPieces split_argument(std::string_view program_path, std::string_view argument) {
  const std::string program = dos::ascii_upper(program_path);
  const std::string arg = dos::ascii_upper(argument);
  PathPieces p;
  p.program_dir = program.substr(0, past_last_separator(program));
  // The directory goes first, so that a dot in a folder's name is not taken for the start of the
  // extension.
  const std::size_t dir_length = past_last_separator(arg);
  p.dir = arg.substr(0, dir_length);
  p.last = arg.substr(dir_length);
  const std::size_t dot = p.last.find('.');
  if (dot != std::string::npos) {
    p.base = p.last.substr(0, dot);
    p.extension = p.last.substr(dot);
  } else {
    p.base = p.last;
  }
  p.short_name = short_name(p.base, kShortNameLength);
  return p;
}

}  // namespace batch
