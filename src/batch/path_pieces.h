// The pieces of one batch-builder argument: the program directory P, the
// argument directory D, the last component L, the base name N, the extension E
// and the short name S.
#pragma once

#include <string>
#include <string_view>

namespace batch {

struct PathPieces {
  std::string program_dir;  // P: up to and including the last separator
  std::string dir;          // D: the argument up to and including its last separator
  std::string last;         // L: the rest of the argument
  std::string base;         // N: L before its first dot
  std::string extension;    // E: L from its first dot on, the dot included
  std::string short_name;   // S: the first six characters of N

  // L holds no dot: the argument is walked as a directory.
  bool names_directory() const { return last.find('.') == std::string::npos; }
};

// Both '\' and '/' separate; a drive prefix without a separator ("C:MEMO.TXT")
// stays part of the last component. Both paths are upper-cased first.
PathPieces split_argument(std::string_view program_path, std::string_view argument);

}  // namespace batch
