// SPDX-License-Identifier: GPL-3.0-or-later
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
  std::string short_name;   // S: the first six bytes of N, no character cut
};

// The first `length` bytes of base, less the start of a UTF-8 character that
// would be cut ("日本語" gives "日本" for six).
std::string short_name(std::string_view base, std::size_t length = 6);

// The k-th short name of a group of documents whose short names agree, in the
// manner of 8.3 names: as much of the base as leaves room for "~k" in six
// bytes ("LETTERS1", 1 gives "LETT~1"; 10 gives "LET~10").
std::string numbered_short_name(std::string_view base, unsigned long k);

// Both '\' and '/' separate; a drive prefix without a separator ("C:MEMO.TXT")
// stays part of the last component. Both paths are upper-cased first.
PathPieces split_argument(std::string_view program_path, std::string_view argument);

}  // namespace batch
