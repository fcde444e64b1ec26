// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

#include "src/dos/scratch_directory.h"
#include "tests/support/test_files.h"

// Runs one child to its end and returns its status with what it wrote. run_program() sends the
// output to two scratch files, not pipes, so the child cannot block on a full pipe, and reads them
// back after the wait. environment_with() prepares an inherited environment with some entries
// replaced.
extern char** environ;

namespace kit_test {
namespace {

std::string name_of(const std::string& entry) { return entry.substr(0, entry.find('=')); }

}  // namespace

RunOptions input_from(const std::string& path) {
  RunOptions options;
  options.stdin_path = path;
  return options;
}

RunResult run_program(const std::vector<std::string>& argv, const RunOptions& options) {
  dos::ScratchDirectory capture;
  const std::string out_path = capture / "out", err_path = capture / "err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(
      &actions, 0, options.stdin_path.empty() ? "/dev/null" : options.stdin_path.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The actions are carried out in order, so a relative stdin_path is opened from this process's
  // folder, before the change to cwd.
  if (!options.cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.cwd.c_str());
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<char*> env;
  // An environment that is set but empty leaves the child without variables; only an unset one
  // inherits.
  if (options.environment) {
    for (const std::string& e : *options.environment) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
  }
  pid_t pid;
  RunResult run;
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(),
                  options.environment ? env.data() : environ) == 0) {
    int wstatus = 0;
    pid_t waited;
    // A signal handled in this process can interrupt the wait; without the retry the child would
    // stay unreaped and the status -1.
    while ((waited = waitpid(pid, &wstatus, 0)) < 0 && errno == EINTR) {
    }
    if (waited == pid) {
      // An end by SIGTERM (15) gives 143.
      run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  run.out = read_file(out_path);
  run.err = read_file(err_path);
  return run;
}

std::vector<std::string> environment_with(const std::vector<std::string>& entries) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    // Whole names are compared, so PATH=x replaces PATH and leaves PATHEXT alone.
    for (const std::string& n : entries) replaced = replaced || name_of(n) == name_of(entry);
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), entries.begin(), entries.end());
  return env;
}

}  // namespace kit_test
