// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/common/argument_expansion.h"

#include <algorithm>
#include <cstdlib>

#include "src/common/quoted_record.h"
#include "src/common/wildcard.h"

namespace common {
namespace {

// Turns a program's command line into its final arguments. expand_arguments pairs argv with the
// quoting record from the environment, and expand_words goes through the resulting words, asking
// the lister for a directory only when a word is a pattern. A word's text and its quoted flags run
// in parallel, one flag for each byte, so whatever cuts the one must cut the other at the same
// place.
bool is_pattern(const Word& word) {
  for (std::size_t i = 0; i < word.text.size(); ++i) {
    if (!word.quoted[i] && is_wildcard(word.text[i])) return true;
  }
  return false;
}

// The separator belongs to the directory part: "C:*.TXT" gives 2 and "C:\DOC\*.*" gives 7. A bare
// name gives 0, and its directory part is then "", the current directory.
std::size_t pattern_directory_length(std::string_view text) {
  const std::size_t last = text.find_last_of("\\/:");
  return last == std::string_view::npos ? 0 : last + 1;
}

}  // namespace

// The error text is dropped, since expand_words treats a directory that cannot be listed like one
// without a match.
bool HostDirectoryLister::list(std::string_view dir, std::vector<dos::DirectoryEntry>* entries) {
  std::string ignored;
  if (!dos::list_directory(dir, entries, &ignored)) return false;
  // Only files and subdirectories are listed, as DOS lists its ordinary files
  // and subdirectories: a named pipe would make the program given it wait
  // forever.
  std::erase_if(*entries, [](const dos::DirectoryEntry& e) { return e.is_special; });
  return true;
}

std::vector<std::string> expand_words(const std::vector<Word>& words, DirectoryLister& lister) {
  std::vector<std::string> arguments;
  std::vector<dos::DirectoryEntry> entries;
  for (const Word& word : words) {
    if (!is_pattern(word)) {
      arguments.push_back(word.text);
      continue;
    }
    const std::size_t dir_length = pattern_directory_length(word.text);
    const std::string_view dir = std::string_view(word.text).substr(0, dir_length);
    const std::string_view name_part = std::string_view(word.text).substr(dir_length);
    const std::vector<bool> name_quoted(word.quoted.begin() + static_cast<std::ptrdiff_t>(dir_length),
                                        word.quoted.end());
    // Marks where this pattern's results begin. It tells afterwards whether there were any, and it
    // limits the sort to them, so that earlier arguments keep their places.
    const std::size_t first = arguments.size();
    if (lister.list(dir, &entries)) {
      for (const dos::DirectoryEntry& entry : entries) {
        if (wildcard_match(name_part, name_quoted, entry.name)) {
          arguments.push_back(std::string(dir) + entry.name);
        }
      }
    }
    if (arguments.size() == first) {
      arguments.push_back(word.text);
    } else {
      std::sort(arguments.begin() + static_cast<std::ptrdiff_t>(first), arguments.end());
    }
  }
  return arguments;
}

std::vector<std::string> expand_arguments(int argc, char** argv) {
  std::vector<std::string> plain;
  for (int i = 1; i < argc; ++i) plain.emplace_back(argv[i]);
  // The pointer that getenv gives may not outlive a change to the variable, so the record is
  // decoded before unsetenv.
  const char* record = std::getenv(kQuotedRecordVariable);
  std::vector<Word> words = decode_quoted_record(record != nullptr ? record : "", plain);
  // The record was meant for this process alone; the programs it starts get
  // their own from COMMAND.
  unsetenv(kQuotedRecordVariable);
  HostDirectoryLister lister;
  return expand_words(words, lister);
}

}  // namespace common
