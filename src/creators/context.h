// SPDX-License-Identifier: GPL-3.0-or-later
// What a creator run is given from outside: where it lies, where its scratch
// files go, how it runs command lines, where its messages go.
#pragma once

#include <ostream>
#include <string>

#include "src/common/command_runner.h"
#include "src/dos/run_folder.h"
#include "src/dos/run_journal.h"

namespace creators {

struct Context {
  std::string program_path;           // named in the usage line
  std::string program_directory;      // P: the templates and BASE.DAT, only read
  dos::RunFolder* scratch = nullptr;  // S: the answer file and the packer copy
  common::CommandRunner* runner = nullptr;
  std::ostream* out = nullptr;  // progress and echo lines
  std::ostream* err = nullptr;  // banner and failures
  // Where the template copy beside the input is recorded before it is made;
  // none, nothing is recorded.
  dos::RunJournal* journal = nullptr;
};

}  // namespace creators
