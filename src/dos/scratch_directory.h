// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh directory of its own for a test or a benchmark, removed with all it
// holds when the object goes.
#pragma once

#include <string>
#include <string_view>

namespace dos {

class ScratchDirectory {
 public:
  // Created under $TMPDIR (else /tmp); path() is empty when that failed.
  ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  ~ScratchDirectory();

  // The absolute host path, without a trailing "/".
  const std::string& path() const { return path_; }
  // path() + "/" + name.
  std::string operator/(std::string_view name) const;
  // Creates the file `relative` (a host path below path()) under exactly that
  // name, as another program would, even beside a name that differs only in case.
  // `mode` gives the permission bits (0755 makes a program).
  bool add_file(std::string_view relative, std::string_view contents, unsigned mode = 0644) const;
  bool add_directory(std::string_view relative) const;

 private:
  std::string path_;
};

// Makes a directory (not its parents); false with *error on failure.
bool make_directory(std::string_view dos_path, std::string* error);

}  // namespace dos
