// SPDX-License-Identifier: GPL-3.0-or-later
// Programs that run beside an end-to-end test (the organiser simulator, for
// one), or that the test waits for with a time limit.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace kit_test {

struct Finished {
  bool exited = false;  // false: killed by a signal (or by the test's time limit)
  int status = -1;      // exit status, or the signal
};

class Process {
 public:
  // Starts argv[0] with its standard output and error going to the files.
  // extra_env entries ("NAME=value") are added to the environment, in place of
  // any inherited entry of the same name.
  Process(const std::vector<std::string>& argv, const std::string& out_path, const std::string& err_path,
          const std::vector<std::string>& extra_env = {});
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  pid_t pid() const { return pid_; }
  bool running();
  // Waits up to seconds; a process still running then is killed.
  Finished wait(double seconds);

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  Finished finished_;
};

// Waits up to seconds for the file to hold a line beginning with prefix and gives
// the rest of that line. A line that does not come fails the test (with what the
// file held) and gives "".
std::string wait_for_line(const std::string& path, const std::string& prefix, double seconds);

}  // namespace kit_test
