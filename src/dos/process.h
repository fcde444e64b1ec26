// SPDX-License-Identifier: GPL-3.0-or-later
// Starting another program and waiting for it: the host's posix_spawn, never a
// shell.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

struct ChildStreams {
  int input = -1;   // descriptor to become the child's standard input; -1 inherits
  int output = -1;  // descriptor to become the child's standard output; -1 inherits
};

// Runs the host program at `host_path` with `arguments` (arguments[0] is the
// name the child sees as its own) and the environment `environment` ("NAME=value"
// strings; nullptr passes this process's own), and waits for it. *status is its
// exit status, or 128 + the signal that ended it. False, with *error, when it
// could not be started. Buffered standard output and error are flushed first, so
// that what this process printed comes before what the child prints.
bool run_process(const std::string& host_path, const std::vector<std::string>& arguments,
                 const std::vector<std::string>* environment, const ChildStreams& streams, int* status,
                 std::string* error);

// This process's environment ("NAME=value" strings) with `entries` in place of
// the entries of the same names; an entry that is a name alone, without "=",
// removes that name.
std::vector<std::string> environment_with(std::span<const std::string> entries);

// True when the host path names a regular file this process may execute.
bool is_executable_file(const std::string& host_path);

}  // namespace dos
