// SPDX-License-Identifier: GPL-3.0-or-later
// The command runner: every copy, rename, deletion and program start of the kit
// is one command line, run to its end before the next.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "src/dos/directory_listings.h"

namespace common {

// What the creators, the batch builders and the launcher hand their lines to.
class CommandRunner {
 public:
  virtual ~CommandRunner() = default;
  int run(std::string_view line) { return run(line, {}); }
  // Runs one line to its end and returns its exit status. `environment`
  // ("NAME=value") takes the place of this process's entries of the same names
  // for the programs the line starts.
  virtual int run(std::string_view line, std::span<const std::string> environment) = 0;
};

// The kit's runner. The way lines are carried out is settled at the first line
// and kept for the rest of the run (a creator runs six lines per add-in):
//
// - COMSPEC unset, or naming the kit's own COMMAND (the one beside this
//   program): the line is carried out here, by COMMAND's own code
//   (line_executor.h): COPY, DEL, REN and the redirections directly, a named
//   program started directly. The effects, messages and statuses are COMMAND's.
// - COMSPEC naming any other processor: it is started with the two arguments
//   "/C" and the line, directly, never through a shell, and sees every line.
//
// Statuses: the line's own; 128 + the signal when a signal ended it; 127, after
// one line on standard error, when the processor cannot be started.
class SystemRunner final : public CommandRunner {
 public:
  using CommandRunner::run;
  int run(std::string_view line, std::span<const std::string> environment) override;

 private:
  // Empty: lines are carried out in this process.
  std::optional<std::string> processor_;
  // The directories that the lines' program search has listed (TELSO looks
  // ADDDRV and DELDRV up along PATH for every file).
  dos::DirectoryListings listings_;
};

}  // namespace common
