// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/dos/process.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "src/dos/folder_names.h"
#include "src/dos/signal_cleanup.h"

extern char** environ;

namespace dos {
namespace {

// The null at the end marks the array's length for posix_spawn. The const_cast is needed only
// because its parameters are declared char*; it does not write to the strings.
std::vector<char*> pointers(const std::vector<std::string>& strings) {
  std::vector<char*> result;
  result.reserve(strings.size() + 1);
  for (const std::string& s : strings) result.push_back(const_cast<char*>(s.c_str()));
  result.push_back(nullptr);
  return result;
}

// Owns the posix_spawn file actions.
class FileActions {
 public:
  FileActions() { posix_spawn_file_actions_init(&actions_); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
  // A copy would lead to the same actions being destroyed twice.
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

}  // namespace

bool run_process(const std::string& host_path, const std::vector<std::string>& arguments,
                 const std::vector<std::string>* environment, const ChildStreams& streams, int* status,
                 std::string* error) {
  // What this process wrote comes before what the child writes. The C++
  // streams write through stdio (their default, which no program of the kit
  // changes), so this flushes them too; without <iostream> here, a program
  // that does not use them need not set them up at every start.
  std::fflush(nullptr);
  FileActions actions;
  if (streams.input >= 0) posix_spawn_file_actions_adddup2(actions.get(), streams.input, 0);
  if (streams.output >= 0) posix_spawn_file_actions_adddup2(actions.get(), streams.output, 1);
  std::vector<char*> argv = pointers(arguments);
  std::vector<char*> envp;
  if (environment != nullptr) envp = pointers(*environment);
  pid_t child = 0;
  // Started with the signals held, and registered before they are let go:
  // a signal that ends this program then always reaches the child too.
  std::optional<ForwardToChild> forward;
  {
    SignalsHeld held;
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setsigmask(&attributes, &held.previous());
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t pid;
    const int rc = posix_spawn(&pid, host_path.c_str(), actions.get(), &attributes, argv.data(),
                               environment != nullptr ? envp.data() : environ);
    posix_spawnattr_destroy(&attributes);
    if (rc != 0) {
      *error = host_path + ": " + std::strerror(rc);
      return false;
    }
    forward.emplace(pid);
    child = pid;
  }
  // What the program makes or removes is in no folder listing of this process.
  forget_folder_names();
  // The child is let go of before it is reaped: once reaped, its number may
  // be another process's, which no signal may then reach.
  siginfo_t info;
  while (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
  }
  forward.reset();
  int wait_status = 0;
  while (waitpid(child, &wait_status, 0) < 0) {
    if (errno != EINTR) {
      *error = host_path + ": " + std::strerror(errno);
      return false;
    }
  }
  if (WIFEXITED(wait_status)) {
    *status = WEXITSTATUS(wait_status);
  } else if (WIFSIGNALED(wait_status)) {
    *status = 128 + WTERMSIG(wait_status);
  } else {
    *status = 1;
  }
  return true;
}

std::vector<std::string> environment_with(std::span<const std::string> entries) {
  // Without "=", find gives npos and substr takes the whole entry as the name.
  auto name_of = [](std::string_view entry) { return entry.substr(0, entry.find('=')); };
  std::vector<std::string> result;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view name = name_of(*entry);
    bool replaced = false;
    for (const std::string& e : entries) replaced = replaced || name_of(e) == name;
    if (!replaced) result.emplace_back(*entry);
  }
  for (const std::string& e : entries) {
    // A bare name has already removed the inherited entry above, so it adds nothing here.
    if (e.find('=') != std::string::npos) result.push_back(e);
  }
  return result;
}

bool is_executable_file(const std::string& host_path) {
  struct stat st;
  // Directories can pass the X_OK check too, hence the test for a regular file. stat follows
  // links, so a link to a program counts.
  return stat(host_path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(host_path.c_str(), X_OK) == 0;
}

}  // namespace dos
