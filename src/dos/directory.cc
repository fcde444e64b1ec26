// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/dos/directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "src/dos/directory_stream.h"
#include "src/dos/path.h"

namespace dos {
namespace {

// Most file systems tell a plain file or a directory in the listing itself,
// which spares a lookup per entry; links and unknown types are looked up.
bool type_from_listing([[maybe_unused]] const dirent& entry, [[maybe_unused]] DirectoryEntry* listed) {
#if defined(DT_REG) && defined(DT_DIR)
  if (entry.d_type == DT_REG || entry.d_type == DT_DIR) {
    listed->is_directory = entry.d_type == DT_DIR;
    listed->is_special = false;
    return true;
  }
#endif
  return false;
}

}  // namespace

bool list_directory(std::string_view dos_dir, std::vector<DirectoryEntry>* entries, std::string* error) {
  // "" and a bare drive prefix with no setting ("C:") both resolve to nothing:
  // the current directory.
  DirectoryStream dir(resolve(dos_dir).c_str());
  if (!dir.is_open()) {
    *error = std::string(dos_dir.empty() ? "." : dos_dir) + ": " + std::strerror(errno);
    return false;
  }
  entries->clear();
  while (const dirent* entry = dir.next()) {
    if (entry->d_name[0] == '.') continue;
    DirectoryEntry listed;
    listed.name = entry->d_name;
    if (!type_from_listing(*entry, &listed)) {
      // A link counts as what it points to, as the programs that open it will see.
      struct stat st;
      listed.is_link = fstatat(dir.fd(), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
      const bool known = fstatat(dir.fd(), entry->d_name, &st, 0) == 0;
      listed.is_directory = known && S_ISDIR(st.st_mode);
      listed.is_special = known && !S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode);
    }
    entries->push_back(std::move(listed));
  }
  std::sort(entries->begin(), entries->end(),
            [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
  return true;
}

}  // namespace dos
