// SPDX-License-Identifier: GPL-3.0-or-later
// DOS paths on a POSIX host: both separators, drive prefixes, case-blind lookup.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dos {

// '\' and '/' both separate path components.
bool is_separator(char c);

// Index just past the last separator (or past a "X:" drive prefix when the path
// has no separator); 0 when there is neither. Splits "C:\DOC\MEMO.TXT" into
// "C:\DOC\" and "MEMO.TXT".
std::size_t directory_part_length(std::string_view path);

// The host form of a DOS path, without touching the file system: drive prefix
// mapped (see docs/host.md), every '\' turned into '/'.
// A drive prefix "X:" is taken from the setting KIT_DRIVE_X (a host directory);
// when that is unset the prefix is dropped, so "C:\DOC" is "/DOC" and "C:MEMO" is
// "MEMO" in the current directory.
std::string host_form(std::string_view dos_path);

// Resolves a DOS path against the file system, component by component: an entry
// with exactly that name is taken first, else the first entry (in byte order)
// whose name matches case-insensitively. A component that matches nothing is
// kept as written, so the result also names files that are about to be created.
std::string resolve(std::string_view dos_path);

// Looks in one directory for the first of `names` that it holds, each taken by its
// exact name if present, else by its first case-insensitive match in byte order.
// One listing serves all names. Returns the host paths of all that were found, in
// the order of `names` (absent names left out).
std::vector<std::string> find_entries(std::string_view dos_dir, const std::vector<std::string>& names);

// The host directory that find_entries lists for `dos_dir`: resolved, ending in
// "/", or empty for the current directory.
std::string entries_directory(std::string_view dos_dir);

// The choice find_entries makes, for the names of one directory offered one by
// one (in the order the directory gives them); shared with the listings that a
// run keeps (directory_listings.h).
class EntryPicker {
 public:
  explicit EntryPicker(const std::vector<std::string>& names);
  void offer(std::string_view listed);
  // The host paths (host_dir + entry) of the names found, in the order of `names`.
  std::vector<std::string> found(const std::string& host_dir) const;

 private:
  const std::vector<std::string>& names_;
  std::vector<std::string> best_;  // empty: none found yet
  std::vector<bool> exact_;
};

// The host path for a file about to be created: the directory part resolved as
// above, the last component kept exactly as written, so that new files keep the
// case they are created with.
std::string creation_path(std::string_view dos_path);

// "/" is both the switch character and the root of an absolute path. A word that
// begins with "/" and holds no further separator may be a switch: *body receives
// what follows the "/" and the program decides whether it is one of its own
// switches. Every other word, and a body the program does not know, is a path.
bool switch_body(std::string_view word, std::string_view* body);

}  // namespace dos
