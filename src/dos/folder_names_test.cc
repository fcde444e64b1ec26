// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/dos/folder_names.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "src/dos/file.h"
#include "src/dos/process.h"
#include "src/dos/scratch_directory.h"

namespace dos {
namespace {

// Makes a file as another program would: behind the host layer's back.
void make_behind(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0) << path;
  ::close(fd);
}

TEST(FolderNames, FirstInByteOrderUnderAnyCase) {
  ScratchDirectory dir;
  ASSERT_TRUE(dir.add_file("memo.TXT", ""));
  ASSERT_TRUE(dir.add_file("Memo.txt", ""));
  const std::string folder = dir.path() + "/";
  EXPECT_EQ(case_blind_entry(folder, "MEMO.TXT"), "Memo.txt");
  EXPECT_EQ(case_blind_entry(folder, "memo.txt"), "Memo.txt");
  EXPECT_EQ(case_blind_entry(folder, "NOTE.TXT"), std::nullopt);
  EXPECT_EQ(case_blind_entry(folder, "."), std::nullopt);
  EXPECT_EQ(case_blind_entry(folder, ".."), std::nullopt);
  EXPECT_EQ(case_blind_entry(folder + "absent/", "MEMO.TXT"), std::nullopt);
}

// In a folder of thousands of names a name of few letters is looked up under
// each of its spellings instead of by listing; the answers are the same.
TEST(FolderNames, LargeFolderGivesTheSameAnswers) {
  ScratchDirectory dir;
  for (int i = 0; i < 4000; ++i) ASSERT_TRUE(dir.add_file("F" + std::to_string(10000 + i), ""));
  ASSERT_TRUE(dir.add_file("m0001.txt", ""));
  ASSERT_TRUE(dir.add_file("M0001.Txt", ""));
  ASSERT_TRUE(dir.add_file("notes-of-monday.txt", ""));
  const std::string folder = dir.path() + "/";
  const struct {
    const char* name;
    std::optional<std::string> found;
  } cases[] = {
      {"M0001.TXT", "M0001.Txt"},
      {"m0001.txt", "M0001.Txt"},
      {"f10007", "F10007"},
      {"F99999", std::nullopt},
      {"NOTES-OF-MONDAY.TXT", "notes-of-monday.txt"},  // many letters: listed
      {"NOTES-OF-TUESDAY.TXT", std::nullopt},
  };
  for (int round = 0; round < 2; ++round) {
    for (const auto& c : cases) EXPECT_EQ(case_blind_entry(folder, c.name), c.found) << c.name;
  }
  std::string error;
  ASSERT_TRUE(write_file(dir / "f99999", "x", &error)) << error;
  ASSERT_TRUE(write_file(dir / "notes-of-tuesday.txt", "x", &error)) << error;
  EXPECT_EQ(case_blind_entry(folder, "F99999"), "f99999");
  EXPECT_EQ(case_blind_entry(folder, "NOTES-OF-TUESDAY.TXT"), "notes-of-tuesday.txt");
}

// What this process makes, renames and deletes through the host layer shows
// in the next lookup, under whatever path it was made.
TEST(FolderNames, KeptUpToDateWithWhatThisProcessChanges) {
  ScratchDirectory dir;
  ASSERT_TRUE(dir.add_file("old.txt", ""));
  const std::string folder = dir.path() + "/";
  EXPECT_EQ(case_blind_entry(folder, "NEW.TXT"), std::nullopt);
  std::string error;
  File made;
  ASSERT_TRUE(open_file(dir.path() + "/./new.txt", OpenMode::create, &made, &error)) << error;
  made.close();
  EXPECT_EQ(case_blind_entry(folder, "NEW.TXT"), "new.txt");
  ASSERT_TRUE(rename_file(dir / "new.txt", dir / "Renamed.txt", &error)) << error;
  EXPECT_EQ(case_blind_entry(folder, "NEW.TXT"), std::nullopt);
  EXPECT_EQ(case_blind_entry(folder, "RENAMED.TXT"), "Renamed.txt");
  ASSERT_TRUE(write_file(dir / "Written.txt", "x", &error)) << error;
  EXPECT_EQ(case_blind_entry(folder, "WRITTEN.TXT"), "Written.txt");
  ASSERT_TRUE(delete_file(dir / "OLD.TXT", &error)) << error;
  EXPECT_EQ(case_blind_entry(folder, "OLD.TXT"), std::nullopt);
}

// A change of another program shows as soon as the folder's times tell it,
// and whatever a program this process ran made.
TEST(FolderNames, ChangesOfOtherProgramsShow) {
  ScratchDirectory dir;
  const std::string folder = dir.path() + "/";
  EXPECT_EQ(case_blind_entry(folder, "A.TXT"), std::nullopt);
  make_behind(dir / "a.txt");
  struct stat later;
  ASSERT_EQ(stat(dir.path().c_str(), &later), 0);
  const timespec moved[2] = {later.st_atim, {later.st_mtim.tv_sec + 10, later.st_mtim.tv_nsec}};
  ASSERT_EQ(utimensat(AT_FDCWD, dir.path().c_str(), moved, 0), 0);
  EXPECT_EQ(case_blind_entry(folder, "A.TXT"), "a.txt");

  std::string error;
  int status = -1;
  ASSERT_TRUE(
      run_process("/bin/sh", {"sh", "-c", "touch \"$0/b.txt\"", dir.path()}, nullptr, {}, &status, &error))
      << error;
  EXPECT_EQ(status, 0);
  EXPECT_EQ(case_blind_entry(folder, "B.TXT"), "b.txt");
}

}  // namespace
}  // namespace dos
