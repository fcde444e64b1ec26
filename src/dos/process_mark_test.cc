// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/dos/process_mark.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace dos {
namespace {

// What started_by(mark) says in a child `depth` processes below this one.
bool said_below(const std::string& mark, int depth) {
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    if (depth > 1) _exit(said_below(mark, depth - 1) ? 0 : 1);
    _exit(started_by(mark) ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(ProcessMark, NamesTheProcessAndItsStart) {
  const std::string mark = process_mark();
  ASSERT_EQ(mark.substr(0, mark.find(':') + 1), std::to_string(getpid()) + ":");
  EXPECT_EQ(process_mark(), mark);
}

TEST(ProcessMark, TheProcessesItStartedKnowItDirectlyAndThroughOthers) {
  const std::string mark = process_mark();
  EXPECT_TRUE(said_below(mark, 1));
  EXPECT_TRUE(said_below(mark, 3));
  EXPECT_FALSE(started_by(mark)) << "no process starts itself";
}

// A mark left over from a process that is gone, or one whose id was given to
// another, names no process that started anyone.
TEST(ProcessMark, OtherMarksNameNoProcessThatStartedThisOne) {
  const std::string mark = process_mark();
  const std::string pid = mark.substr(0, mark.find(':'));
  const unsigned long long start = std::stoull(mark.substr(mark.find(':') + 1));
  for (const std::string& other : std::vector<std::string>{
           pid + ":" + std::to_string(start + 1), pid, pid + ":", ":" + std::to_string(start), std::string(),
           "garbage", "-1:0", "0:0", pid + ":" + std::to_string(start) + "x"}) {
    SCOPED_TRACE(other);
    EXPECT_FALSE(said_below(other, 1));
  }
}

}  // namespace
}  // namespace dos
