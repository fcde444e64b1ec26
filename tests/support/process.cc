// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "tests/support/run_program.h"
#include "tests/support/test_files.h"

namespace kit_test {

// Starts a child with its output going to files and keeps track of it until its exit status is
// collected. running() polls without blocking and reaps the child on the poll that finds it ended;
// wait() repeats that up to a deadline, and the destructor kills and reaps a child still
// uncollected. Once reaped_ is set the pid may belong to another process, so it must not be
// signalled or waited for again. wait_for_line() polls a file such a child writes.
Process::Process(const std::vector<std::string>& argv, const std::string& out_path,
                 const std::string& err_path, const std::vector<std::string>& extra_env) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<std::string> env_storage = environment_with(extra_env);
  std::vector<char*> env;
  for (std::string& e : env_storage) env.push_back(e.data());
  env.push_back(nullptr);
  if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), env.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
}

Process::~Process() {
  // pid_ is -1 after a failed start, and kill(-1) would signal every process this user may signal.
  if (pid_ > 0 && !reaped_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

bool Process::running() {
  if (pid_ <= 0 || reaped_) return false;
  int status = 0;
  if (::waitpid(pid_, &status, WNOHANG) == pid_) {
    reaped_ = true;
    // An exit with 3 gives {true, 3}, an end by SIGKILL {false, 9}.
    finished_ = {WIFEXITED(status) != 0, WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status)};
    return false;
  }
  return true;
}

Finished Process::wait(double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (running()) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid_, SIGKILL);
      int status = 0;
      ::waitpid(pid_, &status, 0);
      reaped_ = true;
      // The status -1 tells the time limit from a real signal number.
      finished_ = {false, -1};
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return finished_;
}

std::string wait_for_line(const std::string& path, const std::string& prefix, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    std::istringstream lines(read_file(path));
    std::string line;
    while (std::getline(lines, line)) {
      // getline reaches the end of the file on a last line without its newline, so a half-written
      // line is left for the next poll.
      if (line.rfind(prefix, 0) == 0 && !lines.eof()) return line.substr(prefix.size());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ADD_FAILURE() << "no line beginning \"" << prefix << "\" in " << path << " after " << seconds
                << " s; it holds:\n"
                << read_file(path);
  return "";
}

}  // namespace kit_test
