// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/batch/path_pieces.h"

#include <gtest/gtest.h>

namespace batch {
namespace {

// One argument and the pieces expected of it. The program directory is missing here because it
// does not depend on the argument; a test of its own covers it.
struct SplitCase {
  const char* argument;
  const char* dir;
  const char* last;
  const char* base;
  const char* extension;
  const char* short_name;
};

TEST(SplitArgument, PiecesOfEveryShapeOfArgument) {
  // The rows pair near neighbours: "C:\DOC\" has an empty last component, while "C:\DOC" has DOC
  // as its last. In the last row the é takes bytes 5 and 6, so a cut at six would split it and the
  // short name ends after ABCDE.
  const SplitCase cases[] = {
      {"C:\\DOC\\LETTERS1.TXT", "C:\\DOC\\", "LETTERS1.TXT", "LETTERS1", ".TXT", "LETTER"},
      {"c:\\doc\\memo.txt", "C:\\DOC\\", "MEMO.TXT", "MEMO", ".TXT", "MEMO"},
      {"/home/u/docs/memo.txt", "/HOME/U/DOCS/", "MEMO.TXT", "MEMO", ".TXT", "MEMO"},
      {"/home/u\\docs/sub\\x.gif", "/HOME/U\\DOCS/SUB\\", "X.GIF", "X", ".GIF", "X"},
      {"MEMO.TXT", "", "MEMO.TXT", "MEMO", ".TXT", "MEMO"},
      {"C:MEMO.TXT", "", "C:MEMO.TXT", "C:MEMO", ".TXT", "C:MEMO"},
      {"C:\\DOC\\", "C:\\DOC\\", "", "", "", ""},
      {"C:\\DOC", "C:\\", "DOC", "DOC", "", "DOC"},
      {"OLD.V1\\README", "OLD.V1\\", "README", "README", "", "README"},
      {"ARCHIVE.TAR.GZ", "", "ARCHIVE.TAR.GZ", "ARCHIVE", ".TAR.GZ", "ARCHIV"},
      {"D\\.", "D\\", ".", "", ".", ""},
      {"SIXCHR.TBL", "", "SIXCHR.TBL", "SIXCHR", ".TBL", "SIXCHR"},
      {"a b&c;d.txt", "", "A B&C;D.TXT", "A B&C;D", ".TXT", "A B&C;"},
      // Bytes outside a-z stay as they are: UTF-8 and Shift-JIS names keep their bytes.
      {"caf\xc3\xa9.txt", "", "CAF\xc3\xa9.TXT", "CAF\xc3\xa9", ".TXT", "CAF\xc3\xa9"},
      // Six bytes, less a UTF-8 character that would be cut: 日本語 gives 日本.
      {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e.txt", "", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e.TXT",
       "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", ".TXT", "\xe6\x97\xa5\xe6\x9c\xac"},
      {"abcd\xc3\xa9.txt", "", "ABCD\xc3\xa9.TXT", "ABCD\xc3\xa9", ".TXT", "ABCD\xc3\xa9"},
      {"abcde\xc3\xa9"
       "f.txt",
       "",
       "ABCDE\xc3\xa9"
       "F.TXT",
       "ABCDE\xc3\xa9"
       "F",
       ".TXT", "ABCDE"},
  };
  for (const SplitCase& c : cases) {
    // All rows share the expectations below, so the trace tells which argument failed.
    SCOPED_TRACE(c.argument);
    const PathPieces p = split_argument("/kit/FOLMA", c.argument);
    EXPECT_EQ(p.dir, c.dir);
    EXPECT_EQ(p.last, c.last);
    EXPECT_EQ(p.base, c.base);
    EXPECT_EQ(p.extension, c.extension);
    EXPECT_EQ(p.short_name, c.short_name);
  }
}

TEST(NumberedShortName, LeavesRoomForTheNumberWithinSixBytes) {
  // From 9 to 10 the tail grows by a byte and the base gives one up. "~1" leaves four bytes, which
  // would cut the second Japanese character, so only the first, of three bytes, stays. 123456
  // leaves nothing of the base and gives seven bytes.
  const struct {
    const char* base;
    unsigned long k;
    const char* name;
  } cases[] = {
      {"LETTERS1", 1, "LETT~1"},  {"LETTERS1", 9, "LETT~9"},
      {"LETTERS1", 10, "LET~10"}, {"IMG_0001", 123, "IM~123"},
      {"AB", 2, "AB~2"},          {"\xe6\x97\xa5\xe6\x9c\xac", 1, "\xe6\x97\xa5~1"},
      {"X", 123456, "~123456"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.base);
    EXPECT_EQ(numbered_short_name(c.base, c.k), c.name);
  }
}

TEST(SplitArgument, ProgramDirectoryIsUpperCasedUpToItsLastSeparator) {
  // The dot in "my.kit" ends nothing, as only separators count. A program path without a separator
  // gives an empty directory, and the recipes then name their programs bare.
  EXPECT_EQ(split_argument("/opt/my.kit/FOLMA", "X.TXT").program_dir, "/OPT/MY.KIT/");
  EXPECT_EQ(split_argument("C:\\kit\\FOLMA.EXE", "X.TXT").program_dir, "C:\\KIT\\");
  EXPECT_EQ(split_argument("FOLMA", "X.TXT").program_dir, "");
}

}  // namespace
}  // namespace batch
