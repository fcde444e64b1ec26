// SPDX-License-Identifier: GPL-3.0-or-later
// Argument expansion: every program of the kit expands the wildcard words of
// its own command line when it starts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "src/common/word.h"
#include "src/dos/directory.h"

namespace common {

// Where the expansion lists directories; a fake stands in for it in tests.
class DirectoryLister {
 public:
  virtual ~DirectoryLister() = default;
  // The visible entries of a directory ("" is the current one), in byte order.
  virtual bool list(std::string_view dir, std::vector<dos::DirectoryEntry>* entries) = 0;
};

// Lists real directories through the host layer, files and subdirectories
// only (no pipes, sockets or devices).
class HostDirectoryLister : public DirectoryLister {
 public:
  bool list(std::string_view dir, std::vector<dos::DirectoryEntry>* entries) override;
};

// Expands words in order. A word holding an unquoted "*", "?" or "[" is a
// pattern: its directory part (up to and including the last "\", "/" or ":") is
// listed, and each entry whose name matches the rest (see wildcard.h) becomes one
// argument, the directory part followed by the entry's name, in byte order. A
// pattern that matches nothing, or whose directory cannot be listed, stays as it
// is; every other word too.
std::vector<std::string> expand_words(const std::vector<Word>& words, DirectoryLister& lister);

// What a program calls on its argv at start: the expanded arguments, argv[0]
// (the program name) left out. Wildcard characters that were quoted in the
// COMMAND line that started this program (see quoted_record.h) stand for
// themselves; argv from any other caller, a shell for one, is taken as words
// with nothing quoted. Directories are listed on the host.
std::vector<std::string> expand_arguments(int argc, char** argv);

}  // namespace common
