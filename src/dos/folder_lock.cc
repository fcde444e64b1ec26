// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/dos/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <cstring>

#include "src/dos/path.h"

namespace dos {

// Takes an exclusive flock on an opened folder in two steps: try_lock opens it and asks without
// waiting, and wait blocks on the descriptor that a busy try_lock left in folder_. An open folder_
// alone therefore does not mean the lock is held, which is why held_ is kept beside it.
FolderLock::State FolderLock::try_lock(std::string_view dos_dir, std::string* error) {
  // flock ties a lock to each separate open, so an old lock of this object on the same folder
  // would make the new request come back busy.
  release();
  held_ = false;
  const std::string host = dos_dir.empty() ? std::string(".") : resolve(dos_dir);
  const std::string shown = dos_dir.empty() ? std::string(".") : std::string(dos_dir);
  File folder(::open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.is_open()) {
    *error = shown + ": " + std::strerror(errno);
    return State::unavailable;
  }
  int r;
  do {
    r = ::flock(folder.fd(), LOCK_EX | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  // Kept even when the folder is busy, since wait() locks this same descriptor.
  folder_ = std::move(folder);
  if (r == 0) {
    held_ = true;
    return State::held;
  }
  if (errno == EWOULDBLOCK) return State::busy;
  *error = shown + ": cannot be locked: " + std::strerror(errno);
  release();
  return State::unavailable;
}

bool FolderLock::wait(std::string* error) {
  if (!folder_.is_open()) {
    *error = "no folder to wait for";
    return false;
  }
  int r;
  do {
    r = ::flock(folder_.fd(), LOCK_EX);
  } while (r != 0 && errno == EINTR);
  if (r != 0) {
    *error = std::string("cannot wait for the folder: ") + std::strerror(errno);
    return false;
  }
  held_ = true;
  return true;
}

}  // namespace dos
