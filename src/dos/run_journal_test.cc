// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/dos/run_journal.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "src/dos/directory.h"
#include "src/dos/scratch_directory.h"

namespace dos {
namespace {

// XDG_STATE_HOME points into the scratch folder while it lives.
class StateIn {
 public:
  explicit StateIn(const std::string& dir) {
    if (const char* v = getenv("XDG_STATE_HOME")) saved_ = v;
    setenv("XDG_STATE_HOME", dir.c_str(), 1);
  }
  ~StateIn() {
    if (saved_.empty()) {
      unsetenv("XDG_STATE_HOME");
    } else {
      setenv("XDG_STATE_HOME", saved_.c_str(), 1);
    }
  }

 private:
  std::string saved_;
};

std::vector<std::string> cleared() {
  std::vector<std::string> removed;
  std::string error;
  EXPECT_TRUE(clear_gone_runs(&removed, &error)) << error;
  std::sort(removed.begin(), removed.end());
  return removed;
}

// Runs `run` with a journal in a child that ends without its destructors, as
// a run killed outright would; true when it did all it was to do.
bool ran_and_was_killed(const std::function<bool(RunJournal&)>& run) {
  const pid_t child = fork();
  if (child == 0) {
    RunJournal journal;
    _exit(run(journal) ? 0 : 1);
  }
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A run killed outright (here a child that ends without its destructors)
// leaves its journal; a later run removes each file it names that is still as
// the run recorded it, or that was written there after the run last wrote of
// it (by the step it was running: replaced in place, or made and not recorded
// yet); not a file that was there, unchanged, from before, nor the files of a
// run that lives.
TEST(RunJournal, WhatAGoneRunLeftGoesIfItIsTheRunsOwn) {
  ScratchDirectory dir;
  const StateIn state(dir / "state");
  ASSERT_TRUE(ran_and_was_killed([&](RunJournal& journal) {
    std::string error;
    const bool ok = journal.about_to_make({dir / "MADE.TMP", dir / "REPLACED.TMP", dir / "UNSEEN.TMP",
                                           dir / "OLDER.TMP", dir / "NEVER.TMP"},
                                          &error) &&
                    dir.add_file("MADE.TMP", "made") && dir.add_file("REPLACED.TMP", "made");
    journal.now_made({dir / "MADE.TMP", dir / "REPLACED.TMP"});
    // The step that was running when the kill came: it replaced one file and
    // made another that the run never recorded.
    return ok && write_file(dir / "REPLACED.TMP", "made again", &error) && dir.add_file("UNSEEN.TMP", "made");
  }));
  // Put there under that name, last written long before the run.
  ASSERT_TRUE(dir.add_file("OLDER.TMP", "a file of the user's"));
  const timespec long_ago[2] = {{946684800, 0}, {946684800, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (dir / "OLDER.TMP").c_str(), long_ago, 0), 0);

  std::string error;
  RunJournal living;
  ASSERT_TRUE(living.about_to_make({dir / "LIVING.TMP"}, &error)) << error;
  ASSERT_TRUE(dir.add_file("LIVING.TMP", "a living run's"));
  living.now_made({dir / "LIVING.TMP"});

  EXPECT_EQ(cleared(),
            (std::vector<std::string>{dir / "MADE.TMP", dir / "REPLACED.TMP", dir / "UNSEEN.TMP"}));
  EXPECT_TRUE(file_exists(dir / "OLDER.TMP"));
  EXPECT_TRUE(file_exists(dir / "LIVING.TMP"));
  EXPECT_EQ(cleared(), std::vector<std::string>{});
}

// Files the run removed itself are no longer its own: a file of that name
// made later stays. A run that ends leaves no journal.
TEST(RunJournal, WhatTheRunRemovedIsNoLongerItsOwn) {
  ScratchDirectory dir;
  const StateIn state(dir / "state");
  ASSERT_TRUE(ran_and_was_killed([&](RunJournal& journal) {
    std::string error;
    const bool ok = journal.about_to_make({dir / "A.TMP"}, &error) && dir.add_file("A.TMP", "made");
    journal.now_made({dir / "A.TMP"});
    const bool removed = unlink((dir / "A.TMP").c_str()) == 0;
    journal.all_gone();
    return ok && removed && dir.add_file("A.TMP", "the user's, made after");
  }));
  EXPECT_EQ(cleared(), std::vector<std::string>{});
  EXPECT_TRUE(file_exists(dir / "A.TMP"));

  std::string error;
  {
    RunJournal journal;
    ASSERT_TRUE(journal.about_to_make({dir / "B.TMP"}, &error)) << error;
  }
  std::vector<DirectoryEntry> journals;
  ASSERT_TRUE(list_directory(dir / "state/veskan-kit/runs", &journals, &error)) << error;
  EXPECT_TRUE(journals.empty());
}

}  // namespace
}  // namespace dos
