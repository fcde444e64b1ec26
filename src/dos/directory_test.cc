// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/dos/directory.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include "src/dos/file.h"
#include "src/dos/scratch_directory.h"

namespace dos {
namespace {

// Lists real scratch folders with list_directory and checks the names, their order and the error
// text. Each test fills a ScratchDirectory of its own, so no files are shared between them. The
// drive test also changes process-wide state, the current directory and an environment variable,
// and puts both back at its end.
TEST(DirectoryTest, ListsInByteOrderWithoutHiddenEntries) {
  ScratchDirectory dir;
  std::string error;
  for (const char* name : {"b.txt", "B.TXT", "a", ".hidden", "\xe3\x81\x82.txt"}) {
    ASSERT_TRUE(dir.add_file(name, ""));
  }
  ASSERT_TRUE(dir.add_directory("Sub"));
  std::vector<DirectoryEntry> entries;
  ASSERT_TRUE(list_directory(dir.path() + "\\", &entries, &error)) << error;
  std::vector<std::string> names;
  // The slash is added here only to tell folders from files in the comparison.
  for (const DirectoryEntry& e : entries) names.push_back(e.name + (e.is_directory ? "/" : ""));
  // Bytes compare as unsigned: B (0x42) and S (0x53) come before a (0x61), and 0xE3 comes last.
  EXPECT_EQ(names, (std::vector<std::string>{"B.TXT", "Sub/", "a", "b.txt", "\xe3\x81\x82.txt"}));
}

// With no setting for the drive, "C:" alone is the current directory, as
// "C:*.TXT" names the text files there.
TEST(DirectoryTest, DrivePrefixAloneIsTheCurrentDirectory) {
  ScratchDirectory dir;
  ASSERT_TRUE(dir.add_file("memo.txt", ""));
  char saved[4096];
  ASSERT_EQ(getcwd(saved, sizeof saved), saved);
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  const char* mapped = getenv("KIT_DRIVE_C");
  // Copied before unsetenv, since the pointer from getenv need not stay valid once the environment
  // changes.
  const std::string saved_mapping = mapped != nullptr ? mapped : "";
  unsetenv("KIT_DRIVE_C");
  for (const char* listed : {"C:", "c:", ""}) {
    std::vector<DirectoryEntry> entries;
    std::string error;
    EXPECT_TRUE(list_directory(listed, &entries, &error)) << listed << ": " << error;
    std::vector<std::string> names;
    for (const DirectoryEntry& e : entries) names.push_back(e.name);
    EXPECT_EQ(names, std::vector<std::string>{"memo.txt"}) << listed;
  }
  if (mapped != nullptr) setenv("KIT_DRIVE_C", saved_mapping.c_str(), 1);
  ASSERT_EQ(chdir(saved), 0);
}

TEST(DirectoryTest, MissingDirectoryIsAnError) {
  ScratchDirectory dir;
  std::vector<DirectoryEntry> entries;
  std::string error;
  EXPECT_FALSE(list_directory(dir / "NONE", &entries, &error));
  EXPECT_NE(error.find("NONE"), std::string::npos);
}

}  // namespace
}  // namespace dos
