// SPDX-License-Identifier: GPL-3.0-or-later
// The folder private to one run of a program, for its scratch files (the
// answer file, the packer copy, the driver configuration): made new and
// readable by this user alone, so that no other run, no other user and no file
// that lay somewhere before can meet them; removed with its files at the end
// of the run, and when SIGINT, SIGTERM or SIGHUP ends it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "src/dos/signal_cleanup.h"

namespace dos {

class RunFolder {
 public:
  RunFolder() = default;
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;
  ~RunFolder();

  // Makes the folder under $XDG_RUNTIME_DIR, else $TMPDIR, else /tmp (the first
  // where that works). False with *error when none does.
  bool create(std::string* error);

  // The folder's host path with its trailing "/"; empty before create().
  const std::string& path() const { return path_; }

  // path() + name, a scratch file that is removed with the folder (at the end
  // and on a signal) whoever made it.
  std::string file(std::string_view name);

 private:
  std::string path_;
  RemoveOnSignal folder_entry_;
  std::vector<std::string> files_;
  std::vector<RemoveOnSignal> file_entries_;
};

}  // namespace dos
