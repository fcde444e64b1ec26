// SPDX-License-Identifier: GPL-3.0-or-later
// What the batch builder asks about the files around it. It changes nothing on
// disk itself; these answers only steer which names its command lines use.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace batch {

class FileQueries {
 public:
  virtual ~FileQueries() = default;
  // A file or directory of that name lies on disk (found case-blind). The name
  // is taken literally: wildcard characters in it stand for themselves.
  virtual bool in_use(std::string_view dos_path) = 0;
  // Both directory parts (empty: the current directory) name the same directory.
  virtual bool same_directory(std::string_view a, std::string_view b) = 0;
  // The path names a directory (through links, found case-blind).
  virtual bool is_directory(std::string_view dos_path) = 0;
  // The names of the files (not the directories, nor symbolic links) of the
  // directory dir (empty: the current one), as stored, in byte order.
  virtual std::vector<std::string> file_names(std::string_view dir) = 0;
};

}  // namespace batch
