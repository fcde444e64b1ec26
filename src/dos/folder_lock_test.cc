// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/dos/folder_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "src/dos/scratch_directory.h"

namespace dos {
namespace {

// One holder per folder, whatever the spelling; another folder is free; the
// lock goes with its holder.
TEST(FolderLock, OneHolderAFolderWhateverItsSpelling) {
  ScratchDirectory root;
  ASSERT_TRUE(root.add_directory("Docs"));
  ASSERT_TRUE(root.add_directory("Other"));
  std::string error;
  FolderLock first, second, other;
  ASSERT_EQ(first.try_lock(root / "Docs", &error), FolderLock::State::held) << error;
  EXPECT_EQ(second.try_lock(root / "DOCS/", &error), FolderLock::State::busy);
  EXPECT_EQ(other.try_lock(root / "Other", &error), FolderLock::State::held) << error;
  first.release();
  EXPECT_EQ(second.try_lock(root / "docs", &error), FolderLock::State::held) << error;
  EXPECT_EQ(first.try_lock(root / "nosuch", &error), FolderLock::State::unavailable);
  EXPECT_NE(error.find("nosuch"), std::string::npos) << error;
}

// A program the holder starts does not hold the lock: once the holder lets it
// go, another takes it although the program still runs.
TEST(FolderLock, WaitsForTheHolderAndIsNotInheritedByItsPrograms) {
  ScratchDirectory root;
  std::string error;
  FolderLock holder;
  ASSERT_EQ(holder.try_lock(root.path(), &error), FolderLock::State::held) << error;
  const pid_t child = fork();
  if (child == 0) {
    execl("/bin/sleep", "sleep", "2", static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(child, 0);
  const pid_t waiter = fork();
  if (waiter == 0) {
    holder.release();  // the copy fork made, which shares the holder's lock
    FolderLock lock;
    std::string e;
    const bool busy = lock.try_lock(root.path(), &e) == FolderLock::State::busy;
    _exit(busy && lock.wait(&e) && lock.held() ? 0 : 1);
  }
  ASSERT_GT(waiter, 0);
  usleep(100000);
  holder.release();
  int status = 0;
  ASSERT_EQ(waitpid(waiter, &status, 0), waiter);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
}

}  // namespace
}  // namespace dos
