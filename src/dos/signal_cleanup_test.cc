// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/dos/signal_cleanup.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include "src/dos/scratch_directory.h"

namespace dos {
namespace {

// lstat does not follow links, so a dangling link would count as present.
bool present(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// Each case runs in a child process of its own: the registry and the signal
// dispositions belong to the process.
TEST(RemoveOnSignal, ASignalRemovesWhatIsRegisteredAndEndsByThatSignal) {
  struct Case {
    const char* name;
    int signal;
    bool ignored_at_start;
  } cases[] = {
      {"interrupt", SIGINT, false},
      {"terminate", SIGTERM, false},
      {"hang-up", SIGHUP, false},
      {"hang-up ignored from the start", SIGHUP, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory dir;
    ASSERT_TRUE(dir.add_directory("folder"));
    ASSERT_TRUE(dir.add_file("folder/registered", "x"));
    ASSERT_TRUE(dir.add_file("unregistered", "x"));
    ASSERT_TRUE(dir.add_file("let-go", "x"));
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // This must precede the first registration, which installs the handlers and passes over a
      // signal that is already ignored.
      if (c.ignored_at_start) signal(c.signal, SIG_IGN);
      const RemoveOnSignal folder(dir / "folder", RemoveOnSignal::Kind::folder);
      const RemoveOnSignal file(dir / "folder/registered", RemoveOnSignal::Kind::file);
      { const RemoveOnSignal gone(dir / "let-go", RemoveOnSignal::Kind::file); }
      raise(c.signal);
      // _exit runs no destructors, so the child's copy of `dir` cannot clear away the files that
      // the parent is about to check.
      _exit(7);  // reached only when the signal is ignored
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    if (c.ignored_at_start) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << status;
      EXPECT_TRUE(present(dir / "folder/registered"));
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
      EXPECT_FALSE(present(dir / "folder/registered"));
      EXPECT_FALSE(present(dir / "folder"));
    }
    EXPECT_TRUE(present(dir / "unregistered"));
    EXPECT_TRUE(present(dir / "let-go"));
  }
}

// The same signal twice at once, as a Ctrl-C that reaches a program both from
// the terminal and from the program that waits for it: the second one must
// not end the program before the first one's cleaning. The two come from two
// processes at the same moment; a handler that let the second one find the
// default action armed missed the cleaning in about one round of twenty.
TEST(RemoveOnSignal, TheSameSignalTwiceAtOnceStillRemovesEverything) {
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    ScratchDirectory dir;
    ASSERT_TRUE(dir.add_file("registered", "x"));
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      const RemoveOnSignal file(dir / "registered", RemoveOnSignal::Kind::file);
      if (write(ready[1], "x", 1) != 1) _exit(2);
      for (;;) getpid();
    }
    close(ready[1]);
    char byte;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    pid_t senders[2];
    for (pid_t& sender : senders) {
      sender = fork();
      if (sender == 0) _exit(kill(pid, SIGINT) == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    for (pid_t sender : senders) waitpid(sender, nullptr, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
    ASSERT_FALSE(present(dir / "registered"));
  }
}

// The child makes the file "copy" in its working folder once it is told to
// end, after a pause, as COPY renames its temporary into place: a parent that
// removed its files before its child had ended would leave that one behind.
extern "C" void make_copy_and_end(int) {
  const timespec pause = {0, 50 * 1000 * 1000};
  nanosleep(&pause, nullptr);
  const int fd = open("copy", O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd >= 0) close(fd);
  _exit(0);
}

TEST(ForwardToChild, TheParentRemovesItsFilesOnlyOnceTheChildHasEnded) {
  ScratchDirectory dir;
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    int ready[2];
    if (pipe(ready) != 0 || chdir(dir.path().c_str()) != 0) _exit(2);
    const RemoveOnSignal file(dir / "copy", RemoveOnSignal::Kind::file);
    const pid_t child = fork();
    if (child < 0) _exit(2);
    if (child == 0) {
      signal(SIGTERM, make_copy_and_end);
      if (write(ready[1], "x", 1) != 1) _exit(2);
      for (;;) pause();
    }
    char byte;
    if (read(ready[0], &byte, 1) != 1) _exit(2);
    const ForwardToChild forward(child);
    raise(SIGTERM);
    _exit(7);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_FALSE(present(dir / "copy"));
}

}  // namespace
}  // namespace dos
