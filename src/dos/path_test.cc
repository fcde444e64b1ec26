// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/dos/path.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "src/dos/file.h"
#include "src/dos/scratch_directory.h"

namespace dos {
namespace {

// Checks path splitting, drive mapping, case-blind lookup and switch words. The functions that
// work on text alone run through tables of input and expected result, printing the input when one
// fails; the lookups run against real files in a ScratchDirectory. Drive variables belong to the
// whole process, so the test that sets them clears them again.
TEST(PathTest, DirectoryPartEndsAfterLastSeparatorOrDrive) {
  struct Case {
    const char* path;
    std::size_t length;
  } cases[] = {
      {"C:\\DOC\\MEMO.TXT", 7},
      {"DOC/MEMO.TXT", 4},
      {"a\\b/c", 4},
      {"MEMO.TXT", 0},
      {"C:MEMO.TXT", 2},
      {"C:", 2},
      {"DIR\\", 4},
      {"", 0},
      {"/", 1},
      {"1:X", 0},
  };
  // "C:\DOC\MEMO.TXT" gives 7: two for the drive, one for the separator, four for "DOC\". "1:X"
  // gives 0, as a digit is no drive letter.
  for (const Case& c : cases) EXPECT_EQ(directory_part_length(c.path), c.length) << c.path;
}

TEST(PathTest, HostFormTurnsBackslashesAndMapsDrives) {
  // Cleared first, so that the C: rows show an unmapped drive whatever the environment held.
  unsetenv("KIT_DRIVE_C");
  setenv("KIT_DRIVE_D", "/srv/d", 1);
  // E: is set with a closing slash and D: without one, to show that both join with a single slash.
  setenv("KIT_DRIVE_E", "/srv/e/", 1);
  struct Case {
    const char* dos;
    const char* host;
  } cases[] = {
      {"C:\\DOC\\MEMO.TXT", "/DOC/MEMO.TXT"},
      {"c:MEMO.TXT", "MEMO.TXT"},
      {"d:\\DOC\\A", "/srv/d/DOC/A"},
      {"D:DOC", "/srv/d/DOC"},
      {"D:", "/srv/d"},
      {"E:\\X", "/srv/e/X"},
      {"DOC\\SUB/X", "DOC/SUB/X"},
      {"/home/user\\x", "/home/user/x"},
  };
  for (const Case& c : cases) EXPECT_EQ(host_form(c.dos), c.host) << c.dos;
  unsetenv("KIT_DRIVE_D");
  unsetenv("KIT_DRIVE_E");
}

TEST(PathTest, ResolveFindsEveryComponentCaseBlind) {
  ScratchDirectory dir;
  std::string error;
  ASSERT_TRUE(make_directory(dir / "docs", &error)) << error;
  ASSERT_TRUE(write_file(dir / "docs/memo.txt", "hello", &error)) << error;
  EXPECT_EQ(resolve(dir.path() + "\\DOCS\\MEMO.TXT"), dir / "docs/memo.txt");
  EXPECT_EQ(resolve(dir.path() + "/Docs/Memo.Txt"), dir / "docs/memo.txt");
  std::string contents;
  // read_file gets the DOS spelling, so this passes only if it looks the name up case-blind as
  // well.
  ASSERT_TRUE(read_file(dir.path() + "\\DOCS\\MEMO.TXT", &contents, &error)) << error;
  EXPECT_EQ(contents, "hello");
  // A missing component is kept as written, and so is all that follows it.
  EXPECT_EQ(resolve(dir.path() + "/DOCS/NEW/Memo.txt"), dir / "docs/NEW/Memo.txt");
}

// This needs a case-sensitive file system, where the three spellings are three separate files.
TEST(PathTest, ExactNameWinsThenFirstInByteOrder) {
  ScratchDirectory dir;
  for (const char* name : {"readme", "Readme", "README"}) ASSERT_TRUE(dir.add_file(name, name));
  EXPECT_EQ(resolve(dir / "Readme"), dir / "Readme");
  EXPECT_EQ(resolve(dir / "readme"), dir / "readme");
  // "README" < "Readme" < "readme" in byte order.
  EXPECT_EQ(resolve(dir / "ReadMe"), dir / "README");
}

TEST(PathTest, LongPathsHaveNoLimit) {
  ScratchDirectory dir;
  std::string error;
  std::string path = dir.path();
  const std::string component(60, 'd');
  // Eight levels of 61 bytes each add 488, which passes the 480 checked below however short the
  // scratch path is.
  for (int depth = 0; depth < 8; ++depth) {
    path += "/" + component;
    ASSERT_TRUE(make_directory(path, &error)) << error;
  }
  ASSERT_GT(path.size(), 480u);
  ASSERT_TRUE(write_file(path + "/file.txt", "deep", &error)) << error;
  std::string upper = path + "/FILE.TXT";
  // Starting after the scratch path leaves its own letters alone. Each level below it is now spelt
  // in capitals, so every one of the eight directories and the file itself needs a case-blind
  // match.
  for (std::size_t i = dir.path().size(); i < upper.size(); ++i) {
    if (upper[i] == 'd') upper[i] = 'D';
  }
  std::string contents;
  ASSERT_TRUE(read_file(upper, &contents, &error)) << error;
  EXPECT_EQ(contents, "deep");
}

TEST(PathTest, SwitchBodyOnlyForSlashWordsWithoutFurtherSeparators) {
  struct Case {
    const char* word;
    bool is_switch;
    const char* body;
  } cases[] = {
      {"/a", true, "a"},  {"/C20", true, "C20"}, {"/", false, ""},        {"/home/x", false, ""},
      {"a/b", false, ""}, {"/x\\y", false, ""},  {"MEMO.TXT", false, ""},
  };
  for (const Case& c : cases) {
    std::string_view body;
    EXPECT_EQ(switch_body(c.word, &body), c.is_switch) << c.word;
    // After a false result body was never set, so there is nothing to compare.
    if (c.is_switch) {
      EXPECT_EQ(body, c.body);
    }
  }
}

}  // namespace
}  // namespace dos
