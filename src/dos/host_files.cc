// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/dos/host_files.h"

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "src/dos/file.h"

namespace dos {

// Wraps host calls on paths, folder trees, links and locks. Most functions return false on failure
// and put the path and the errno text into *error, while file_locked answers a plain false when it
// cannot look. StandardErrorToFile and CurrentFolder change state of the whole process in their
// constructors and put it back in their destructors, so nested objects of one class must end in
// the reverse order of their making.
std::string absolute_host_path(std::string_view host_path) {
  std::error_code ignored;
  std::string path = std::filesystem::absolute(std::filesystem::path(host_path), ignored).lexically_normal();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

bool file_size_and_mtime(std::string_view host_path, std::int64_t* size, std::int64_t* mtime_ns,
                         std::string* error) {
  struct stat st;
  if (::stat(std::string(host_path).c_str(), &st) != 0) {
    *error = std::string(host_path) + ": " + std::strerror(errno);
    return false;
  }
  *size = st.st_size;
  *mtime_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

namespace {

// FTW_DP marks a folder whose contents were already visited, so rmdir finds it empty. A nonzero
// return stops the walk and becomes nftw's result, which carries the errno out to remove_tree.
int remove_entry(const char* path, const struct stat*, int type, struct FTW*) {
  return (type == FTW_DP ? ::rmdir(path) : ::unlink(path)) == 0 ? 0 : errno;
}

}  // namespace

bool remove_tree(std::string_view host_path, std::string* error) {
  const std::string path(host_path);
  struct stat st;
  // A path that is already gone counts as removed. lstat also finds a link whose target is
  // missing, so such a link is still removed.
  if (::lstat(path.c_str(), &st) != 0)
    return errno == ENOENT ? true : (*error = path + ": " + std::strerror(errno), false);
  // FTW_DEPTH visits the contents before their folder, and FTW_PHYS reports links without
  // following them. The walk keeps at most 16 descriptors open.
  const int failed = ::nftw(path.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
  // A positive result is the errno from remove_entry; -1 is nftw's own failure, with the reason in
  // errno.
  if (failed != 0) {
    *error = path + ": " + std::strerror(failed > 0 ? failed : errno);
    return false;
  }
  return true;
}

bool make_unique_folder(const std::string& parent, std::string_view prefix, std::string* path,
                        std::string* error) {
  // mkdtemp overwrites the six X's in place, so the string it is given becomes the path of the new
  // folder.
  std::string pattern = parent + "/" + std::string(prefix) + "XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    *error = parent + ": " + std::strerror(errno);
    return false;
  }
  *path = pattern;
  return true;
}

bool hard_link(const std::string& from, const std::string& to, std::string* error) {
  if (::link(from.c_str(), to.c_str()) == 0) return true;
  *error = to + ": " + std::strerror(errno);
  return false;
}

bool make_folders(std::string_view host_path, std::string* error) {
  const std::string path(host_path);
  // The search starts at 1 to pass over a leading "/": "/a/b" makes "/a" first, then "/a/b" once
  // no slash is left.
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = slash == std::string::npos ? path : path.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      *error = part + ": " + std::strerror(errno);
      return false;
    }
    if (slash == std::string::npos) return true;
  }
}

StandardErrorToFile::StandardErrorToFile(const std::string& host_path) {
  // Text still buffered belongs to the old destination and must leave before the descriptor is
  // switched.
  std::fflush(stderr);
  const int fd = ::open(host_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  // The saved copy closes on exec, so started programs get only the redirected descriptor, which
  // dup2 leaves inheritable.
  saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (saved_ >= 0 && ::dup2(fd, STDERR_FILENO) < 0) {
    ::close(saved_);
    // Makes ok() false and leaves the destructor nothing to restore.
    saved_ = -1;
  }
  ::close(fd);
}

StandardErrorToFile::~StandardErrorToFile() {
  if (saved_ < 0) return;
  std::fflush(stderr);
  ::dup2(saved_, STDERR_FILENO);
  ::close(saved_);
}

CurrentFolder::CurrentFolder(const std::string& host_path) {
  // The old folder is kept as a descriptor, not a path, so fchdir finds it even if it is renamed
  // meanwhile.
  saved_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (saved_ < 0) {
    error_ = std::string(".: ") + std::strerror(errno);
    return;
  }
  entered_ = ::chdir(host_path.c_str()) == 0;
  if (!entered_) error_ = host_path + ": " + std::strerror(errno);
}

CurrentFolder::~CurrentFolder() {
  if (saved_ < 0) return;
  // Nothing is left to do when the way back is gone; the paths the program
  // goes on with are absolute.
  if (entered_) {
    [[maybe_unused]] const int back = ::fchdir(saved_);
  }
  ::close(saved_);
}

bool CurrentFolder::entered(std::string* error) const {
  if (!entered_) *error = error_;
  return entered_;
}

bool file_locked(std::string_view host_path, std::string_view locks_file) {
  struct stat st;
  if (::stat(std::string(host_path).c_str(), &st) != 0) return false;
  // The host's list has no length to read it by: it is read to its end.
  File file;
  std::string locks, ignored;
  if (!open_file(std::string(locks_file), OpenMode::read, &file, &ignored)) return false;
  read_to_end(&file, &locks);
  // "1: FLOCK  ADVISORY  WRITE 1234 00:05:89 0 EOF": the sixth field is
  // MAJOR:MINOR:INODE, in hexadecimal for the device.
  std::istringstream lines(locks);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string field;
    // For the line above, six reads leave "00:05:89" in field, which parses to major 0, minor 5
    // and inode 89. Stepping back at "->" keeps the count the same for waiting locks.
    for (int i = 0; i < 6 && fields >> field; ++i) {
      if (field == "->") --i;  // a waiting lock's line begins "1: ->"
    }
    unsigned major_number = 0, minor_number = 0;
    unsigned long long inode = 0;
    if (std::sscanf(field.c_str(), "%x:%x:%llu", &major_number, &minor_number, &inode) != 3) continue;
    if (inode == st.st_ino && major_number == major(st.st_dev) && minor_number == minor(st.st_dev))
      return true;
  }
  return false;
}

}  // namespace dos
