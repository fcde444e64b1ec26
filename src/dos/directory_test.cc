#include "dos/directory.h"

#include <gtest/gtest.h>

#include "dos/file.h"
#include "dos/scratch_directory.h"

namespace dos {
namespace {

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
  for (const DirectoryEntry& e : entries) names.push_back(e.name + (e.is_directory ? "/" : ""));
  EXPECT_EQ(names, (std::vector<std::string>{"B.TXT", "Sub/", "a", "b.txt", "\xe3\x81\x82.txt"}));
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
