// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/dos/scratch_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "src/dos/directory_stream.h"
#include "src/dos/file.h"
#include "src/dos/path.h"

namespace dos {
namespace {

// Empties the directory open at `fd` and closes it; links are removed, never
// followed.
void remove_contents(int fd) {
  DirectoryStream dir = DirectoryStream::adopt(fd);
  if (!dir.is_open()) return;
  while (const dirent* entry = dir.next()) {
    const char* name = entry->d_name;
    // Entering "." would recurse without end, and ".." would empty the parent directory.
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    struct stat st;
    // AT_SYMLINK_NOFOLLOW makes a link to a directory fail the S_ISDIR test, so the link itself is
    // unlinked and its target keeps its contents.
    if (fstatat(dir.fd(), name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)) {
      const int child = openat(dir.fd(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (child >= 0) remove_contents(child);
      unlinkat(dir.fd(), name, AT_REMOVEDIR);
    } else {
      unlinkat(dir.fd(), name, 0);
    }
  }
}

}  // namespace

ScratchDirectory::ScratchDirectory() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = (tmp != nullptr && *tmp != '\0') ? tmp : "/tmp";
  pattern += "/kit-XXXXXX";
  // mkdtemp replaces the X's in place, so pattern then holds the real name; on failure path_ stays
  // empty and the destructor does nothing.
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
  if (path_.empty()) return;
  const int fd = open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) remove_contents(fd);
  rmdir(path_.c_str());
}

std::string ScratchDirectory::operator/(std::string_view name) const {
  return path_ + "/" + std::string(name);
}

bool ScratchDirectory::add_file(std::string_view relative, std::string_view contents, unsigned mode) const {
  const std::string host = *this / relative;
  // O_EXCL makes a name that is already there a failure instead of a file to write over.
  const int fd = open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  File file(fd);
  // The mode is set separately because the umask cuts what open was given: under umask 022, 0666
  // becomes 0644, which could not run as a program.
  return file.write_all(contents.data(), contents.size()) && file.set_permissions(mode) && file.close();
}

bool ScratchDirectory::add_directory(std::string_view relative) const {
  return mkdir((*this / relative).c_str(), 0777) == 0;
}

bool make_directory(std::string_view dos_path, std::string* error) {
  const std::string host = creation_path(dos_path);
  // A directory that is already there is a failure too, with *error set.
  if (mkdir(host.c_str(), 0777) != 0) {
    *error = std::string(dos_path) + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace dos
