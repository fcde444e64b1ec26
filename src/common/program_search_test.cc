// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/common/program_search.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "src/dos/scratch_directory.h"

namespace common {
namespace {

// Checks the search order with real files in a scratch tree. The fixture changes PATH and the
// current directory, which belong to the whole process, so these tests cannot run side by side in
// threads. Several tests add files step by step, and each search shows which file now comes first.
constexpr char kScript[] = "#!/bin/sh\n";

// Runs each case in a scratch tree: cwd/, on_path/ (the only PATH entry) and own/.
class ProgramSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.add_directory("cwd"));
    ASSERT_TRUE(dir_.add_directory("on_path"));
    ASSERT_TRUE(dir_.add_directory("own"));
    const char* path = getenv("PATH");
    // Copied into a string because the setenv below may invalidate what getenv returned.
    saved_path_ = path != nullptr ? path : "";
    setenv("PATH", (dir_ / "on_path").c_str(), 1);
    // getcwd returns the buffer it was given, or null when it fails.
    ASSERT_EQ(getcwd(saved_cwd_, sizeof saved_cwd_), saved_cwd_);
    ASSERT_EQ(chdir((dir_ / "cwd").c_str()), 0);
  }
  void TearDown() override {
    setenv("PATH", saved_path_.c_str(), 1);
    ASSERT_EQ(chdir(saved_cwd_), 0);
  }
  // The mode makes the file executable, which the search demands; the script itself is not run.
  void add_program(const std::string& relative) { ASSERT_TRUE(dir_.add_file(relative, kScript, 0755)); }
  std::string find(std::string_view name) { return find_program(name, dir_ / "own/"); }

  dos::ScratchDirectory dir_;
  std::string saved_path_;
  char saved_cwd_[4096];
};

TEST_F(ProgramSearchTest, ComBeforeExeBeforeBareNameInOneDirectory) {
  // Files are added from the last choice to the first, so each search shows that the new one
  // outranks those before it.
  add_program("on_path/TOOL");
  EXPECT_EQ(find("TOOL"), dir_ / "on_path/TOOL");
  add_program("on_path/tool.exe");
  EXPECT_EQ(find("TOOL"), dir_ / "on_path/tool.exe");
  add_program("on_path/Tool.Com");
  EXPECT_EQ(find("tool"), dir_ / "on_path/Tool.Com");
  // A name with an extension is taken as it is.
  EXPECT_EQ(find("TOOL.EXE"), dir_ / "on_path/tool.exe");
}

TEST_F(ProgramSearchTest, PathThenOwnDirectoryNeverTheCurrentOne) {
  // This file stays in place throughout, so the empty result and the two after it show that a bare
  // name does not reach it.
  add_program("cwd/PROG.EXE");
  EXPECT_EQ(find("PROG"), "");
  add_program("own/PROG");
  EXPECT_EQ(find("PROG"), dir_ / "own/PROG");
  add_program("on_path/PROG");
  EXPECT_EQ(find("prog"), dir_ / "on_path/PROG");
  // Named with its directory, a program of the current directory runs.
  EXPECT_EQ(find(".\\PROG"), "./PROG.EXE");
  EXPECT_EQ(find("NONE"), "");
}

TEST_F(ProgramSearchTest, DirectoryPrefixLooksOnlyThere) {
  add_program("cwd/ELSE");
  add_program("own/ONLY.COM");
  // The capitals and backslashes also show that the directory part is matched case-blind and in
  // DOS form.
  EXPECT_EQ(find(dir_.path() + "\\OWN\\ONLY"), dir_ / "own/ONLY.COM");
  EXPECT_EQ(find(dir_.path() + "\\OWN\\ELSE"), "");
}

TEST_F(ProgramSearchTest, FilesThatCannotRunAreSkipped) {
  // DATA.COM would come first by name, but without execute permission it must give way to
  // DATA.EXE.
  ASSERT_TRUE(dir_.add_file("on_path/DATA.COM", "x", 0644));
  add_program("on_path/DATA.EXE");
  EXPECT_EQ(find("DATA"), dir_ / "on_path/DATA.EXE");
  // Directories usually carry execute bits too, so a test of the permissions alone would accept
  // this one.
  ASSERT_TRUE(dir_.add_directory("on_path/DIRPROG"));
  EXPECT_EQ(find("DIRPROG"), "");
}

}  // namespace
}  // namespace common
