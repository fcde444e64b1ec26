// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/dos/directory_listings.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include "src/dos/directory_stream.h"
#include "src/dos/path.h"

namespace dos {
namespace {

// Answers case-blind lookups from a kept list of names while the directory's device, inode and two
// times are unchanged, and otherwise reads the directory again. Both ways offer the names to an
// EntryPicker, which gives the result, so keeping a list saves reading but does not alter the
// choice.
std::int64_t nanoseconds(const timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

std::int64_t now_ns() {
  timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  return nanoseconds(t);
}

}  // namespace

std::vector<std::string> DirectoryListings::find_entries(std::string_view dos_dir,
                                                         const std::vector<std::string>& names) {
  const std::string host_dir = entries_directory(dos_dir);
  // stat fails on an empty path, so the current directory needs a name here.
  const char* listed = host_dir.empty() ? "." : host_dir.c_str();
  EntryPicker picker(names);
  // The directory's times are read before it is listed: a change while it is
  // being listed then shows as a change the next time.
  const std::int64_t listed_at = now_ns();
  struct stat st;
  if (stat(listed, &st) != 0) return picker.found(host_dir);
  const Stamp stamp{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                    nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)};
  const auto kept = kept_.find(host_dir);
  if (kept != kept_.end() && kept->second.stamp == stamp) {
    for (const std::string& name : kept->second.names) picker.offer(name);
    return picker.found(host_dir);
  }
  // The outdated list must go first: emplace leaves an existing key as it is.
  if (kept != kept_.end()) kept_.erase(kept);
  // A directory changed 2 s ago is not kept, one changed 60 s ago is.
  const bool settled = stamp.modified_ns <= listed_at - kSettledNanoseconds;
  Listing listing{stamp, {}};
  bool keep = settled;
  DirectoryStream dir(host_dir.c_str());
  if (dir.is_open()) {
    while (const dirent* entry = dir.next()) {
      picker.offer(entry->d_name);
      if (!keep) continue;
      // Name 16,385 ends the keeping, but the loop still offers the remaining names.
      if (listing.names.size() == kMostNamesKept) {
        keep = false;
        listing.names = {};
      } else {
        listing.names.emplace_back(entry->d_name);
      }
    }
    if (keep) kept_.emplace(host_dir, std::move(listing));
  }
  return picker.found(host_dir);
}

}  // namespace dos
