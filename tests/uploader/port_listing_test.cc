// SPDX-License-Identifier: GPL-3.0-or-later
// KOMDRV.EXE --list and TELSOD --list show the same listing of this host's
// serial ports (what it holds depends on the host; docs/link.md), and only the
// one argument "--list" asks for it.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/run_program.h"

namespace {

TEST(PortListing, BothProgramsListTheSamePortsOnStandardOutput) {
  const kit_test::RunResult komdrv = kit_test::run_program({KIT_DIR "/KOMDRV.EXE", "--list"});
  const kit_test::RunResult telsod = kit_test::run_program({KIT_DIR "/TELSOD", "--list"});
  for (const kit_test::RunResult* run : {&komdrv, &telsod}) {
    EXPECT_EQ(run->status, 0);
    EXPECT_EQ(run->err, "");
    ASSERT_FALSE(run->out.empty());
    EXPECT_EQ(run->out.back(), '\n');
  }
  EXPECT_EQ(telsod.out, komdrv.out);
}

TEST(PortListing, ListBesideOtherWordsKeepsItsOldMeaning) {
  const struct {
    std::vector<std::string> argv;
    int status;
    std::string err;
  } cases[] = {
      {{KIT_DIR "/TELSOD", "--list", "MEMO00.ADI"}, 1, "tarvo: unknown option --list\n"},
      {{KIT_DIR "/TELSOD", "-s9600", "--list"}, 1, "tarvo: unknown option --list\n"},
      {{KIT_DIR "/KOMDRV.EXE", "--list", "x"}, 1, "usage: KOMDRV.EXE [--list]"},
  };
  for (const auto& c : cases) {
    const kit_test::RunResult run = kit_test::run_program(c.argv);
    EXPECT_EQ(run.status, c.status) << c.argv[1];
    EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
  }
}

}  // namespace
