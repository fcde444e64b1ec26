// SPDX-License-Identifier: GPL-3.0-or-later
// Case-blind lookups in directories that one run searches line after line (the
// program search along PATH): each directory is listed once and its names are
// kept while it stays as it was, instead of being listed for every line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dos {

class DirectoryListings {
 public:
  // What find_entries (path.h) gives for the same directory and names.
  std::vector<std::string> find_entries(std::string_view dos_dir, const std::vector<std::string>& names);

  // A directory with more names than this is listed every time, so that the
  // names kept stay small beside the run.
  static constexpr std::size_t kMostNamesKept = 16384;
  // A listing is kept only when the directory's entries last changed at least
  // this long before it was listed. A change after the listing then always
  // moves that time past the one kept, even on a file system whose times are
  // coarse (two seconds on FAT), so no change goes unnoticed.
  static constexpr std::int64_t kSettledNanoseconds = 3'000'000'000;

 private:
  // What changes when an entry is added, removed or renamed.
  struct Stamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t modified_ns = 0;
    std::int64_t changed_ns = 0;
    bool operator==(const Stamp&) const = default;
  };
  struct Listing {
    Stamp stamp;
    std::vector<std::string> names;
  };
  std::unordered_map<std::string, Listing> kept_;  // by host directory
};

}  // namespace dos
