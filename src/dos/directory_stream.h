// SPDX-License-Identifier: GPL-3.0-or-later
// An open directory, read entry by entry, closed when it goes.
#pragma once

#include <dirent.h>

namespace dos {

class DirectoryStream {
 public:
  // Opens the host directory `path` ("" is the current directory).
  explicit DirectoryStream(const char* path);
  // Takes over the open directory descriptor `fd`, closing it if it cannot.
  static DirectoryStream adopt(int fd);
  DirectoryStream(DirectoryStream&& other) noexcept : dir_(other.dir_) { other.dir_ = nullptr; }
  DirectoryStream(const DirectoryStream&) = delete;
  DirectoryStream& operator=(const DirectoryStream&) = delete;
  DirectoryStream& operator=(DirectoryStream&&) = delete;
  ~DirectoryStream();

  bool is_open() const { return dir_ != nullptr; }
  // The next entry ("." and ".." among them), nullptr at the end.
  const dirent* next() { return readdir(dir_); }
  // The directory's descriptor, for lookups within it (fstatat, openat).
  int fd() const { return dirfd(dir_); }

 private:
  explicit DirectoryStream(DIR* dir) : dir_(dir) {}
  DIR* dir_;
};

}  // namespace dos
