// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/batch/document_walk.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "src/batch/content_magic.h"
#include "src/dos/scratch_directory.h"

namespace batch {
namespace {

// The walk takes what FOLMA's walk takes, by the same skip rules: depth
// first in byte order; junk, add-ins, hidden entries and version control
// left out; a link and a named pipe skipped with their reasons.
TEST(DocumentWalk, TakesWhatFolmaTakes) {
  dos::ScratchDirectory dir;
  ASSERT_TRUE(dir.add_directory("Docs"));
  ASSERT_TRUE(dir.add_directory("Docs/sub"));
  ASSERT_TRUE(dir.add_directory("Docs/.git"));
  ASSERT_TRUE(dir.add_file("Docs/b.txt", "b\r\n"));
  ASSERT_TRUE(dir.add_file("Docs/a.txt", "a\r\n"));
  ASSERT_TRUE(dir.add_file("Docs/sub/c.txt", "c\r\n"));
  ASSERT_TRUE(dir.add_file("Docs/.hidden.txt", "h\r\n"));
  ASSERT_TRUE(dir.add_file("Docs/.git/config", "x"));
  ASSERT_TRUE(dir.add_file("Docs/Thumbs.db", "x"));
  ASSERT_TRUE(dir.add_file("Docs/MEMO00.adi", "x"));
  ASSERT_TRUE(dir.add_file("Docs/notes.txt~", "x"));
  ASSERT_EQ(symlink((dir / "Docs/a.txt").c_str(), (dir / "Docs/link.txt").c_str()), 0);
  ASSERT_EQ(mkfifo((dir / "Docs/pipe").c_str(), 0600), 0);

  MagicIdentifier identifier;
  std::vector<WalkedFile> files;
  std::vector<std::string> notes;
  std::string error;
  ASSERT_TRUE(walk_documents(dir / "Docs/", &identifier, &files, &notes, &error)) << error;
  std::vector<std::string> seen;
  for (const WalkedFile& f : files) {
    EXPECT_EQ(f.path, dir / f.relative) << f.relative;
    seen.push_back(f.relative + (f.recipe != nullptr ? "" : " skipped: " + f.skipped + f.failed));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Docs/a.txt", "Docs/b.txt",
                                            "Docs/link.txt skipped: a symbolic link, not followed",
                                            "Docs/pipe skipped: not a regular file", "Docs/sub/c.txt"}));
  EXPECT_TRUE(notes.empty());

  EXPECT_FALSE(walk_documents(dir / "none", &identifier, &files, &notes, &error));
  EXPECT_NE(error.find("none"), std::string::npos) << error;
}

}  // namespace
}  // namespace batch
