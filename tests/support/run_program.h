// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a program for an end-to-end test: standard input from a file, standard
// output and error captured, in a working directory and environment of the
// test's choosing.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kit_test {

// What a run of a program gives back.
struct RunResult {
  int status = -1;  // exit status, 128 + the signal that ended it, -1 when it never started
  std::string out;
  std::string err;
};

struct RunOptions {
  std::string stdin_path;  // empty: /dev/null
  std::string cwd;         // empty: this process's
  // The child's whole environment ("NAME=value"); none: this process's own.
  std::optional<std::vector<std::string>> environment;
};

// Standard input from the file at `path`, all else as by default.
RunOptions input_from(const std::string& path);

// argv[0] is the program's path.
RunResult run_program(const std::vector<std::string>& argv, const RunOptions& options = {});

// This process's environment with `entries` ("NAME=value") in place of the
// entries of the same names.
std::vector<std::string> environment_with(const std::vector<std::string>& entries);

}  // namespace kit_test
