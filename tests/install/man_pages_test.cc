// SPDX-License-Identifier: GPL-3.0-or-later
// Every program has a manual page, and man renders each without a warning.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "kit_programs.h"
#include "tests/support/run_program.h"
#include "tests/support/test_files.h"

namespace {

std::set<std::string> pages() {
  std::set<std::string> names;
  std::stringstream list(KIT_MAN_PAGES);
  for (std::string page; std::getline(list, page, ':');) {
    if (!page.empty()) names.insert(page);
  }
  return names;
}

// The tool's path along PATH; empty when it is not installed.
std::string tool_path(const std::string& name) {
  std::string path = kit_test::run_program({"/bin/sh", "-c", "command -v " + name}).out;
  while (!path.empty() && path.back() == '\n') path.pop_back();
  return path;
}

TEST(ManPages, EveryProgramHasOne) {
  if (pages().empty()) GTEST_SKIP() << "scdoc was not found when the build was set up";
  for (const kit_programs::Program& p : kit_programs::kAll) {
    EXPECT_EQ(pages().count(std::string(p.man_page) + ".1"), 1u) << p.name;
  }
}

// Every program of the kit's folder, also one added later, has its page
// (FOLMA&TX shares FOLMA_TX's). BASE.DAT, the packer, is no command.
TEST(ManPages, CoverEveryProgramOfTheKitFolder) {
  if (pages().empty()) GTEST_SKIP() << "scdoc was not found when the build was set up";
  namespace fs = std::filesystem;
  for (const fs::directory_entry& e : fs::directory_iterator(KIT_DIR)) {
    std::string name = e.path().filename().string();
    const bool executable = (e.status().permissions() & fs::perms::owner_exec) != fs::perms::none;
    if (!e.is_regular_file() || !executable || name == "BASE.DAT") continue;
    if (name == "FOLMA&TX") name = "FOLMA_TX";
    EXPECT_EQ(pages().count(name + ".1"), 1u) << name;
  }
}

// man --warnings passes groff's warnings on; lexgrog reads the NAME section
// that whatis and apropos show.
TEST(ManPages, RenderWithoutWarnings) {
  if (pages().empty()) GTEST_SKIP() << "scdoc was not found when the build was set up";
  const std::string man = tool_path("man"), lexgrog = tool_path("lexgrog");
  if (man.empty() || lexgrog.empty()) GTEST_SKIP() << "man-db is not installed";
  kit_test::RunOptions options;
  options.environment =
      kit_test::environment_with({"MANWIDTH=80", "LC_ALL=C.UTF-8", "MANPAGER=cat", "PAGER=cat"});
  for (const std::string& page : pages()) {
    SCOPED_TRACE(page);
    const std::string file = std::string(KIT_MAN_DIR) + "/" + page + ".gz";
    const kit_test::RunResult shown = kit_test::run_program({man, "--warnings", "-l", file}, options);
    EXPECT_EQ(shown.status, 0);
    EXPECT_EQ(shown.err, "");
    EXPECT_NE(shown.out.find("SYNOPSIS"), std::string::npos);
    const std::string name = page.substr(0, page.size() - 2);
    const std::string title = name == "FOLMA_TX" ? "FOLMA&TX" : name;
    const kit_test::RunResult whatis = kit_test::run_program({lexgrog, file}, options);
    EXPECT_EQ(whatis.status, 0) << whatis.out << whatis.err;
    EXPECT_NE(whatis.out.find("\"" + title + " - "), std::string::npos) << whatis.out;
  }
}

}  // namespace
