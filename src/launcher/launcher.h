// SPDX-License-Identifier: GPL-3.0-or-later
// TELSO, the driver launcher: loads the serial link driver around the upload of
// each file, one load-upload-unload cycle per file.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "src/common/command_runner.h"

namespace launcher {

// Shows one message line (without its line end) on standard error.
using Report = std::function<void(std::string_view line)>;

struct Host {
  std::string program_path;       // the program's own full path, for the usage line
  std::string program_directory;  // P, up to and including its last separator
  // S, the run's own folder for TELSO.SYS, with its trailing separator.
  std::string scratch_directory;
  common::CommandRunner* runner = nullptr;
  Report report;
  // Called with each file's index before its cycle; may be empty.
  std::function<void(std::size_t index)> before_cycle;
  // Called with each file whose upload the organiser confirmed; may be empty.
  std::function<void(const std::string& file)> confirmed;
  // The name no other run has, handed to every command as the driver run
  // (dos::kDriverRunVariable), so that the uploads use only the driver this
  // run loaded; empty: none is handed on.
  std::string run;
  // True once a signal asked the run to end (the break key); may be empty.
  // The cycle under way unloads its driver, and no further one starts.
  std::function<bool()> interrupted;
};

// TELSO ends with the statuses of common/exit_status.h: kStatusUploadFailed
// when a file could not be handed on, and when the link failed: a driver that
// did not load or an upload that failed ends the sending there, with one line
// saying what happened, how many were sent and kept, and what to check.

// The driver configuration file's one line, CR LF included, for program
// directory P. A P that holds a blank or another character the command
// processor treats specially is double-quoted together with the driver's name,
// so that ADDDRV reads the driver's path as one word.
bool configuration_line(std::string_view program_directory, std::string* line, std::string* error);

// TELSO over its expanded arguments: writes S + "TELSO.SYS" once, then runs
// the cycle of every file in turn. Gives the exit status.
int run_launcher(const std::vector<std::string>& files, const Host& host);

}  // namespace launcher
