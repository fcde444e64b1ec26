// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/common/program_search.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "src/dos/file.h"
#include "src/dos/path.h"
#include "src/dos/process.h"

namespace common {
namespace {

// Turns a command name into candidate file names and looks for them one directory at a time; the
// first executable match ends the search. Directory order therefore outranks extension order: NAME
// in an early directory wins over NAME.COM in a later one. Within a directory, the order in which
// find_entries() returns its matches decides.
std::string find_in(std::string_view dir, const std::vector<std::string>& candidates,
                    dos::DirectoryListings* listings) {
  const std::vector<std::string> found =
      listings != nullptr ? listings->find_entries(dir, candidates) : dos::find_entries(dir, candidates);
  for (const std::string& path : found) {
    if (dos::is_executable_file(path)) return path;
  }
  return std::string();
}

}  // namespace

std::string find_program(std::string_view name, std::string_view own_directory,
                         dos::DirectoryListings* listings) {
  const std::size_t dir_length = dos::directory_part_length(name);
  const std::string bare(name.substr(dir_length));
  // An empty name, or one that is all directory part, names no program.
  if (bare.empty()) return std::string();
  std::vector<std::string> candidates;
  // A dot anywhere counts as an extension: TOOL.V2 is not tried as TOOL.V2.COM.
  if (bare.find('.') == std::string::npos) {
    candidates = {bare + ".COM", bare + ".EXE", bare};
  } else {
    candidates = {bare};
  }
  if (dir_length > 0) return find_in(name.substr(0, dir_length), candidates, listings);

  std::vector<std::string> dirs;
  if (const char* path = std::getenv("PATH")) {
    std::string_view rest(path);
    for (;;) {
      const std::size_t colon = rest.find(':');
      // A PATH that is set but empty gives one such entry.
      dirs.emplace_back(rest.substr(0, colon));  // an empty entry is the current directory
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  if (!own_directory.empty()) dirs.emplace_back(own_directory);
  // PATH often names one directory twice (/bin and /usr/bin are one on many
  // systems); each is searched once, at its first place.
  std::vector<dos::FileIdentity> searched;
  for (const std::string& dir : dirs) {
    dos::FileIdentity identity;
    // A directory that cannot be identified is passed over, and the search goes on with the next.
    if (!dos::file_identity(dir.empty() ? "." : dir, &identity)) continue;
    if (std::find(searched.begin(), searched.end(), identity) != searched.end()) continue;
    searched.push_back(identity);
    std::string found = find_in(dir, candidates, listings);
    if (!found.empty()) return found;
  }
  return std::string();
}

}  // namespace common
