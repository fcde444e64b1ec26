// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/dos/directory_stream.h"

#include <unistd.h>

namespace dos {

// Opens a host directory by name or takes over a descriptor, and closes it once; a null dir_ marks
// failure or a moved-from stream.
DirectoryStream::DirectoryStream(const char* path) : dir_(opendir(*path == '\0' ? "." : path)) {}

DirectoryStream DirectoryStream::adopt(int fd) {
  DIR* dir = fdopendir(fd);
  if (dir == nullptr) close(fd);
  return DirectoryStream(dir);
}

DirectoryStream::~DirectoryStream() {
  if (dir_ != nullptr) closedir(dir_);
}

}  // namespace dos
