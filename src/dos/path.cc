// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/dos/path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>

#include "src/dos/ascii_case.h"
#include "src/dos/directory_stream.h"
#include "src/dos/folder_names.h"
#include "src/dos/spelling_record.h"

namespace dos {
namespace {

// Turns DOS paths into host paths in two stages: host_form rewrites the text alone, and resolve
// then looks the result up on disk and corrects the case of its components. entries_directory and
// creation_path build on resolve, each adding the closing slash that lets a name be appended
// directly. For several names in one directory, find_entries makes a single listing and lets
// EntryPicker choose.
bool has_drive_prefix(std::string_view path) {
  if (path.size() < 2 || path[1] != ':') return false;
  const char c = path[0];
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// lstat does not follow a link, so a link whose target is gone still counts as an entry.
bool entry_exists(const std::string& host_path) {
  struct stat st;
  return lstat(host_path.c_str(), &st) == 0;
}

// The setting that maps a drive letter to a host directory: KIT_DRIVE_C for C:.
std::string drive_variable(char letter) { return std::string("KIT_DRIVE_") + ascii_upper(letter); }

}  // namespace

bool is_separator(char c) { return c == '\\' || c == '/'; }

std::size_t directory_part_length(std::string_view path) {
  // i is one past the character looked at, so it is already the length to return: 4 for "a\b/c".
  for (std::size_t i = path.size(); i > 0; --i) {
    if (is_separator(path[i - 1])) return i;
  }
  return has_drive_prefix(path) ? 2 : 0;
}

std::string host_form(std::string_view dos_path) {
  std::string host;
  if (has_drive_prefix(dos_path)) {
    const char* root = std::getenv(drive_variable(dos_path[0]).c_str());
    dos_path.remove_prefix(2);
    if (root != nullptr && *root != '\0') {
      host = root;
      // With D: set to /srv/d, both "D:\DOC" and "D:DOC" give "/srv/d/DOC", while "D:" alone stays
      // "/srv/d" without a slash.
      if (!dos_path.empty() && is_separator(dos_path.front())) dos_path.remove_prefix(1);
      if (host.back() != '/' && !dos_path.empty()) host += '/';
    }
  }
  host.reserve(host.size() + dos_path.size());
  for (char c : dos_path) host += (c == '\\') ? '/' : c;
  return host;
}

std::string resolve(std::string_view dos_path) {
  // A path a batch builder upper-cased leads where the user spelt it.
  const char* record = std::getenv(kSpellingVariable);
  const std::string host = host_form(record != nullptr && *record != '\0' ? restore_spelling(dos_path, record)
                                                                          : std::string(dos_path));
  // A path that exists as written is its own resolution, since every exact
  // component is taken first; so is the directory of a file about to be made.
  // One lookup then stands for one per component.
  if (entry_exists(host)) return host;
  std::size_t pos = 0;
  // The search starts before the last character, so that a closing slash is not taken for the one
  // before the last component: in "/a/b/" it finds index 2, and the parent is "/a".
  const std::size_t last = host.find_last_of('/', host.size() > 1 ? host.size() - 2 : 0);
  if (last != std::string::npos && last > 0 && entry_exists(host.substr(0, last))) pos = last;
  std::string resolved = host.substr(0, pos);
  resolved.reserve(host.size());
  bool still_resolving = true;  // false once a component names nothing on disk
  while (pos < host.size()) {
    if (host[pos] == '/') {
      resolved += '/';
      ++pos;
      continue;
    }
    std::size_t end = host.find('/', pos);
    if (end == std::string::npos) end = host.size();
    const std::string_view component(host.data() + pos, end - pos);
    pos = end;
    // Below a missing component nothing can exist, so the rest is copied without lookups.
    if (!still_resolving || component == "." || component == "..") {
      resolved += component;
      continue;
    }
    const std::size_t parent_length = resolved.size();
    resolved += component;
    if (entry_exists(resolved)) continue;
    // The parent is passed with its closing slash, or empty when the component lies in the current
    // directory.
    const std::optional<std::string> match = case_blind_entry(resolved.substr(0, parent_length), component);
    if (match) {
      resolved.replace(parent_length, std::string::npos, *match);
    } else {
      still_resolving = false;
    }
  }
  return resolved;
}

std::string entries_directory(std::string_view dos_dir) {
  std::string host_dir = resolve(dos_dir);
  // An empty result must stay empty: a slash added to it would turn the current directory into the
  // root.
  if (!host_dir.empty() && host_dir.back() != '/') host_dir += '/';
  return host_dir;
}

// names_ is a reference, so the caller's vector must outlive the picker and keep its size.
EntryPicker::EntryPicker(const std::vector<std::string>& names)
    : names_(names), best_(names.size()), exact_(names.size(), false) {}

void EntryPicker::offer(std::string_view listed) {
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (exact_[i] || !same_ignoring_case(listed, names_[i])) continue;
    exact_[i] = listed == names_[i];
    // For the name "ReadMe", the entries "readme", "README", "Readme" leave "README", the lowest
    // in byte order, whatever order they come in. An exact match replaces even a lower one and
    // then settles that name.
    if (exact_[i] || best_[i].empty() || listed < best_[i]) best_[i] = std::string(listed);
  }
}

std::vector<std::string> EntryPicker::found(const std::string& host_dir) const {
  std::vector<std::string> found;
  for (const std::string& name : best_) {
    if (!name.empty()) found.push_back(host_dir + name);
  }
  return found;
}

std::vector<std::string> find_entries(std::string_view dos_dir, const std::vector<std::string>& names) {
  const std::string host_dir = entries_directory(dos_dir);
  EntryPicker picker(names);
  DirectoryStream dir(host_dir.c_str());
  // A directory that cannot be opened gives an empty result, the same as one holding none of the
  // names.
  if (dir.is_open()) {
    while (const dirent* entry = dir.next()) picker.offer(entry->d_name);
  }
  return picker.found(host_dir);
}

std::string creation_path(std::string_view dos_path) {
  const std::size_t dir_length = directory_part_length(dos_path);
  std::string host = resolve(dos_path.substr(0, dir_length));
  // "D:NEW.TXT" splits after the colon, so the mapped directory may come back without a slash and
  // needs one here.
  if (!host.empty() && host.back() != '/') host += '/';
  for (char c : dos_path.substr(dir_length)) host += c;
  return host;
}

bool switch_body(std::string_view word, std::string_view* body) {
  // A lone "/" is too short to be a switch and so remains the root path. On false, *body is not
  // touched; on true it points into the text of word and lives no longer than that.
  if (word.size() < 2 || word[0] != '/') return false;
  for (char c : word.substr(1)) {
    if (is_separator(c)) return false;
  }
  *body = word.substr(1);
  return true;
}

}  // namespace dos
