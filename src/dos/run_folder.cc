// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/dos/run_folder.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dos {

// Keeps a run's scratch files in one new folder: create makes it, file records each path it hands
// out, and the destructor unlinks those before rmdir, which removes only an empty folder. create
// must come first, or file returns a bare relative name.
RunFolder::~RunFolder() {
  if (path_.empty()) return;
  for (const std::string& f : files_) unlink(f.c_str());
  rmdir(path_.c_str());
}

bool RunFolder::create(std::string* error) {
  std::vector<std::string> bases;
  for (const char* variable : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
    const char* value = getenv(variable);
    if (value != nullptr && value[0] == '/') bases.emplace_back(value);
  }
  bases.emplace_back("/tmp");
  std::string last_error;
  for (std::string base : bases) {
    if (base.back() != '/') base += '/';
    std::string templ = base + "veskan-XXXXXX";
    // Lives until the folder is registered for removal, since a signal between making and
    // registering it would leave it behind.
    const SignalsHeld held;
    if (mkdtemp(templ.data()) != nullptr) {
      path_ = templ + "/";
      folder_entry_ = RemoveOnSignal(templ, RemoveOnSignal::Kind::folder);
      return true;
    }
    last_error = base + ": " + std::strerror(errno);
  }
  *error = "cannot make a scratch folder: " + last_error;
  return false;
}

std::string RunFolder::file(std::string_view name) {
  std::string path = path_ + std::string(name);
  for (const std::string& f : files_) {
    if (f == path) return path;
  }
  files_.push_back(path);
  file_entries_.emplace_back(path, RemoveOnSignal::Kind::file);
  return path;
}

}  // namespace dos
