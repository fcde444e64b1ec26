// SPDX-License-Identifier: GPL-3.0-or-later
// The lock a run holds on a folder while it makes add-ins there, so that two
// runs never plan names in one folder at once: an exclusive flock(2) on the
// opened folder itself, which makes no file. The lock belongs to the open
// folder: it goes when the object goes, or when the process ends however it
// ends, and the programs the run starts do not inherit it.
#pragma once

#include <string>
#include <string_view>

#include "src/dos/file.h"

namespace dos {

class FolderLock {
 public:
  enum class State {
    held,         // this object holds the lock
    busy,         // another run holds it
    unavailable,  // the folder cannot be opened or locked (*error says why)
  };

  FolderLock() = default;
  FolderLock(FolderLock&&) noexcept = default;
  FolderLock& operator=(FolderLock&&) noexcept = default;

  // Takes the lock of the folder dos_dir (found case-blind; empty: the current
  // one) without waiting, letting go of any this object held.
  State try_lock(std::string_view dos_dir, std::string* error);
  // After try_lock found the folder busy: waits until the lock is this
  // object's. False with *error when waiting failed.
  bool wait(std::string* error);
  // Lets the lock go.
  void release() { folder_ = File(); }

  bool held() const { return held_ && folder_.is_open(); }

 private:
  File folder_;
  bool held_ = false;
};

}  // namespace dos
