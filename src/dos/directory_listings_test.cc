// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/dos/directory_listings.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "src/dos/path.h"
#include "src/dos/scratch_directory.h"

namespace dos {
namespace {

// Puts the directory's time of last change a minute back, as for a PATH
// directory nobody has touched lately: its listing is kept.
void settle(const std::string& directory) {
  timespec times[2];
  ASSERT_EQ(clock_gettime(CLOCK_REALTIME, &times[0]), 0);
  times[0].tv_sec -= 60;
  times[1] = times[0];
  ASSERT_EQ(utimensat(AT_FDCWD, directory.c_str(), times, 0), 0);
}

// Every change of a directory's entries after its listing was kept is seen
// at the next look, and every look gives what a fresh listing gives.
TEST(DirectoryListingsTest, KeptListingFollowsEveryChange) {
  const std::vector<std::string> names = {"TOOL.COM", "TOOL.EXE", "TOOL"};
  struct Case {
    const char* what;
    std::function<void(const ScratchDirectory&)> change;
    std::vector<std::string> found;  // below the directory
  };
  const std::vector<Case> cases = {
      {"nothing changed", [](const ScratchDirectory&) {}, {"tool.exe"}},
      {"an entry added",
       [](const ScratchDirectory& d) { ASSERT_TRUE(d.add_file("Tool.com", "")); },
       {"Tool.com", "tool.exe"}},
      {"an exact name beside a case-blind one",
       [](const ScratchDirectory& d) { ASSERT_TRUE(d.add_file("TOOL.EXE", "")); },
       {"TOOL.EXE"}},
      {"an entry removed",
       [](const ScratchDirectory& d) { ASSERT_EQ(unlink((d / "tool.exe").c_str()), 0); },
       {}},
      {"an entry renamed",
       [](const ScratchDirectory& d) {
         ASSERT_EQ(rename((d / "tool.exe").c_str(), (d / "TOOL").c_str()), 0);
       },
       {"TOOL"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory dir;
    ASSERT_TRUE(dir.add_file("tool.exe", ""));
    ASSERT_TRUE(dir.add_file("other", ""));
    settle(dir.path());
    DirectoryListings listings;
    ASSERT_EQ(listings.find_entries(dir.path(), names), std::vector<std::string>{dir / "tool.exe"});
    c.change(dir);
    std::vector<std::string> expected;
    for (const std::string& name : c.found) expected.push_back(dir / name);
    EXPECT_EQ(listings.find_entries(dir.path(), names), expected);
    EXPECT_EQ(listings.find_entries(dir.path(), names), find_entries(dir.path(), names));
  }
}

// A directory changed just now is listed afresh at every look.
TEST(DirectoryListingsTest, DirectoryChangedLatelyIsListedEachTime) {
  ScratchDirectory dir;
  DirectoryListings listings;
  EXPECT_TRUE(listings.find_entries(dir.path(), {"PROG"}).empty());
  ASSERT_TRUE(dir.add_file("prog", ""));
  EXPECT_EQ(listings.find_entries(dir.path() + "/", {"PROG"}), std::vector<std::string>{dir / "prog"});
  EXPECT_TRUE(listings.find_entries(dir / "missing", {"PROG"}).empty());
}

}  // namespace
}  // namespace dos
