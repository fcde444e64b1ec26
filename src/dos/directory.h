// SPDX-License-Identifier: GPL-3.0-or-later
// Directory listing of the host personality.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dos {

struct DirectoryEntry {
  std::string name;  // as stored on the host, original case
  bool is_directory = false;
  bool is_special = false;  // a pipe, socket or device: neither file nor directory
  // A symbolic link; is_directory and is_special then say what it leads to.
  bool is_link = false;
};

// Lists the entries of a directory (resolved case-blind), sorted by byte value.
// Hidden entries (names beginning with a dot, "." and ".." among them) are left
// out, as DOS leaves out hidden and system files.
bool list_directory(std::string_view dos_dir, std::vector<DirectoryEntry>* entries, std::string* error);

}  // namespace dos
