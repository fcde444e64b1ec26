// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/dos/made_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "src/dos/scratch_directory.h"

namespace dos {
namespace {

// KIT_MADE_FILES names `list` while it lives.
class ListNamed {
 public:
  explicit ListNamed(const std::string& list) { setenv(kMadeFilesVariable, list.c_str(), 1); }
  // The variable is removed, not put back to a value it had before.
  ~ListNamed() { unsetenv(kMadeFilesVariable); }
};

std::vector<std::string> paths(const std::vector<MadeFile>& files) {
  std::vector<std::string> p;
  for (const MadeFile& f : files) p.push_back(f.host_path);
  return p;
}

// A is recorded, then B, then A again after a rewrite: three lines in the list, from which the
// reader must give two files, with A first.
TEST(MadeFiles, EachFileOnceAsLastRecordedAndOnlyWhileItStaysSo) {
  ScratchDirectory dir;
  ASSERT_TRUE(dir.add_file("A.adi", "first"));
  ASSERT_TRUE(dir.add_file("B.adi", "second"));
  const ListNamed named(dir / "made");
  std::string error;
  ASSERT_TRUE(record_made_file(dir / "a.ADI", &error)) << error;  // found case-blind
  ASSERT_TRUE(record_made_file(dir / "B.adi", &error)) << error;
  ASSERT_TRUE(write_file(dir / "A.adi", "first, written again", &error)) << error;
  ASSERT_TRUE(record_made_file(dir / "A.adi", &error)) << error;
  std::vector<MadeFile> files;
  ASSERT_TRUE(read_made_files(dir / "made", &files, &error)) << error;
  // The path recorded as a.ADI comes back in its spelling on disk, which is why both records of A
  // merge into one.
  EXPECT_EQ(paths(files), (std::vector<std::string>{dir / "A.adi", dir / "B.adi"}));
  EXPECT_TRUE(still_as_made(files[0]));
  EXPECT_TRUE(still_as_made(files[1]));
  // The new text also differs in length, so the check does not depend on how finely the file
  // system keeps time.
  ASSERT_TRUE(write_file(dir / "B.adi", "another program's", &error)) << error;
  EXPECT_FALSE(still_as_made(files[1]));
  EXPECT_FALSE(record_made_file(dir / "GONE.adi", &error));
  EXPECT_NE(error.find("GONE.adi"), std::string::npos) << error;
}

TEST(MadeFiles, ALineCutShortByAKilledProgramNamesNothing) {
  ScratchDirectory dir;
  ASSERT_TRUE(dir.add_file("A.adi", "made"));
  {
    const ListNamed named(dir / "made");
    std::string error;
    ASSERT_TRUE(record_made_file(dir / "A.adi", &error)) << error;
  }
  std::string text, error;
  ASSERT_TRUE(read_file(dir / "made", &text, &error));
  // The list becomes one whole line and then the same line without its last three bytes, "di" and
  // the line end. Were that tail not dropped, a second path ending in "A.a" would appear.
  ASSERT_TRUE(write_file(dir / "made", text + text.substr(0, text.size() - 3), &error)) << error;
  std::vector<MadeFile> files;
  ASSERT_TRUE(read_made_files(dir / "made", &files, &error)) << error;
  EXPECT_EQ(paths(files), std::vector<std::string>{dir / "A.adi"});
  // files still holds A.adi here, so this also shows that a missing list empties the vector.
  ASSERT_TRUE(read_made_files(dir / "none", &files, &error)) << error;
  EXPECT_TRUE(files.empty());
}

TEST(MadeFiles, WithoutTheVariableNothingIsRecorded) {
  ScratchDirectory dir;
  std::string error;
  // The file does not exist, so success shows that the variable is looked at before the file. This
  // needs an environment where the variable is unset or empty.
  EXPECT_TRUE(record_made_file(dir / "GONE.adi", &error));
}

}  // namespace
}  // namespace dos
