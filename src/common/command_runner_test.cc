// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/common/command_runner.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "src/dos/file.h"
#include "src/dos/scratch_directory.h"

namespace common {
namespace {

// A stand-in command processor: records its arguments one per line, then ends
// as the line asks.
constexpr char kProcessor[] =
    "#!/bin/sh\n"
    "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args\"\n"
    "case \"$2\" in\n"
    "  exit*) exit \"${2#exit }\" ;;\n"
    "  kill) kill -TERM $$ ;;\n"
    "esac\n";

// Fixture that points COMSPEC at the recording script, so that SystemRunner starts the script and
// a test can read back what it was given. COMSPEC must be set before a runner's first line,
// because the runner settles its processor then. The variable belongs to the whole process, so
// TearDown puts back the old value, or its absence.
class CommandRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.add_file("PROC", kProcessor, 0755));
    const char* comspec = getenv("COMSPEC");
    had_comspec_ = comspec != nullptr;
    // Copied before the setenv below, which may invalidate the pointer getenv gave.
    if (had_comspec_) saved_comspec_ = comspec;
    setenv("COMSPEC", (dir_ / "PROC").c_str(), 1);
  }
  void TearDown() override {
    if (had_comspec_) {
      setenv("COMSPEC", saved_comspec_.c_str(), 1);
    } else {
      unsetenv("COMSPEC");
    }
  }
  // The script overwrites its file at every start, so this gives the arguments of the latest run
  // only.
  std::string recorded() {
    std::string contents, error;
    EXPECT_TRUE(dos::read_file(dir_ / "args", &contents, &error)) << error;
    return contents;
  }

  dos::ScratchDirectory dir_;
  bool had_comspec_ = false;
  std::string saved_comspec_;
};

TEST_F(CommandRunnerTest, StartsComspecWithSlashCAndTheLineAsOneArgument) {
  EXPECT_EQ(SystemRunner().run("COPY \"a b\" c >NUL; $(x) `y` *"), 0);
  // Two output lines mean two arguments. A shell in between would have expanded the $(x), the
  // backquotes and the star and taken the redirection for itself.
  EXPECT_EQ(recorded(), "/C\nCOPY \"a b\" c >NUL; $(x) `y` *\n");
}

// A processor other than the kit's own sees every line, built-ins included.
TEST_F(CommandRunnerTest, AnotherProcessorReceivesEveryLine) {
  for (const char* line : {"COPY A B >NUL", "DEL *.ADI >NUL", "REN A.BMP A.MON >NUL",
                           "NKF <MEMO.TXT >MEMO.TMP", "DOCPAK MEMO.TXT >NUL"}) {
    SystemRunner runner;
    EXPECT_EQ(runner.run(line), 0);
    EXPECT_EQ(recorded(), std::string("/C\n") + line + "\n");
  }
}

TEST_F(CommandRunnerTest, ReturnsTheExitStatus) {
  EXPECT_EQ(SystemRunner().run("exit 3"), 3);
  EXPECT_EQ(SystemRunner().run("exit 0"), 0);
  // The script sends itself SIGTERM, which is 15, so the runner gives 143.
  EXPECT_EQ(SystemRunner().run("kill"), 128 + 15);
}

TEST_F(CommandRunnerTest, ComspecIsResolvedCaseBlind) {
  // The file is PROC behind a slash; the backslash and the lower case show that COMSPEC is looked
  // up as a DOS path.
  setenv("COMSPEC", (dir_.path() + "\\proc").c_str(), 1);
  EXPECT_EQ(SystemRunner().run("exit 4"), 4);
}

TEST_F(CommandRunnerTest, MissingProcessorGivesStatus127) {
  setenv("COMSPEC", (dir_ / "NOWHERE").c_str(), 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(SystemRunner().run("exit 0"), 127);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("NOWHERE"), std::string::npos);
}

// The extra entries reach the processor (and so every program it starts) in
// place of this process's own.
TEST_F(CommandRunnerTest, ExtraEnvironmentReachesTheProcessor) {
  ASSERT_TRUE(dir_.add_file(
      "ENVPROC", "#!/bin/sh\nprintf '%s|%s\\n' \"$KIT_A\" \"$KIT_B\" > \"$(dirname \"$0\")/args\"\n", 0755));
  setenv("COMSPEC", (dir_ / "ENVPROC").c_str(), 1);
  setenv("KIT_A", "old", 1);
  setenv("KIT_B", "kept", 1);
  const std::string entries[] = {"KIT_A=new"};
  EXPECT_EQ(SystemRunner().run("x", entries), 0);
  EXPECT_EQ(recorded(), "new|kept\n");
  // The entry held for the one run it was given to: this process's own KIT_A is still "old".
  EXPECT_EQ(SystemRunner().run("x"), 0);
  EXPECT_EQ(recorded(), "old|kept\n");
  unsetenv("KIT_A");
  unsetenv("KIT_B");
}

TEST_F(CommandRunnerTest, OneProcessorServesEveryLineOfItsRun) {
  SystemRunner processor;
  EXPECT_EQ(processor.run("exit 5"), 5);
  // Looked up once: a later change of COMSPEC is not searched for again.
  setenv("COMSPEC", (dir_ / "NOWHERE").c_str(), 1);
  // A fresh lookup would end with 127, as for the missing processor above.
  EXPECT_EQ(processor.run("exit 6"), 6);
  EXPECT_EQ(recorded(), "/C\nexit 6\n");
}

}  // namespace
}  // namespace common
