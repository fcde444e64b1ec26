// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/dos/user_folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace dos {

namespace {

// Works out where a user's state or cache folder lies and makes it, together with any missing
// parents. user_folder takes the path from user_folder_path, then calls make_one from the top
// down, since mkdir makes only one level. The first failure stops it with *error set and
// *host_path untouched; folders made by then stay.
bool make_one(const std::string& path, std::string* error) {
  if (::mkdir(path.c_str(), 0700) == 0) return true;
  // Kept because the stat below may overwrite errno.
  const int saved = errno;
  struct stat status;
  // stat follows symbolic links, so a link to a folder is accepted as one.
  if (saved == EEXIST && ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return true;
  *error = path + ": " + std::strerror(saved == EEXIST ? ENOTDIR : saved);
  return false;
}

}  // namespace

std::string user_folder_path(UserFolder kind, std::string_view name) {
  const char* variable = kind == UserFolder::state ? "XDG_STATE_HOME" : "XDG_CACHE_HOME";
  std::string base;
  // An empty or relative value falls through to HOME.
  if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/') {
    base = value;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
    base = std::string(home) + (kind == UserFolder::state ? "/.local/state" : "/.cache");
  } else {
    return {};
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base + "/" + std::string(name);
}

bool user_folder(UserFolder kind, std::string_view name, std::string* host_path, std::string* error) {
  const std::string path = user_folder_path(kind, name);
  if (path.empty()) {
    *error = kind == UserFolder::state ? "no folder for the kit's state: set HOME or XDG_STATE_HOME"
                                       : "no folder for the kit's cache: set HOME or XDG_CACHE_HOME";
    return false;
  }
  // Every folder on the way, from the root down, made where missing.
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    // For "/home/me/.cache/kit" this makes "/home", "/home/me" and "/home/me/.cache"; the search
    // starts at 1 to skip the root.
    if (!make_one(path.substr(0, slash), error)) return false;
  }
  if (!make_one(path, error)) return false;
  *host_path = path;
  return true;
}

}  // namespace dos
