/*
 * Checks what a signal removes and how the process then ends. The parent makes the files, a forked
 * child registers some of them and raises the signal, and the parent then reads the child's wait
 * status and looks at what is left on the disk.
 */
#include "src/dos/signal_cleanup.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

}  // namespace
}  // namespace dos
