// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/batch/skip_rules.h"

#include <gtest/gtest.h>

namespace batch {
namespace {

// The verdicts on folders depend on the shared listing as much as on the name. Page_files is
// skipped because Page.html is listed, while Report_files stays because .pdf is no page extension.
// Page.html_files leaves "Page.html" as the page's name, and the listed Page.html has nothing
// after that to serve as an extension, so the folder is walked.
TEST(SkipRules, WhatAWalkLeavesOut) {
  // Old.HTM checks that the extension matches in any case and that the reason quotes the file as
  // it is listed.
  const std::vector<std::string> files = {"Page.html", "Old.HTM", "notes.txt", "Report.pdf"};
  const struct {
    const char* name;
    EntryKind kind;
    Skip skip;
    // Compared in every row, so a verdict without a line must also leave its reason empty.
    const char* reason;
  } cases[] = {
      // Documents and folders of the user's.
      {"notes.txt", EntryKind::file, Skip::none, ""},
      {"memo~1.txt", EntryKind::file, Skip::none, ""},  // a short name, not a backup
      {"desktop.in", EntryKind::file, Skip::none, ""},
      {"swap.txt", EntryKind::file, Skip::none, ""},
      {"Trips", EntryKind::folder, Skip::none, ""},
      {"git", EntryKind::folder, Skip::none, ""},
      {"Report_files", EntryKind::folder, Skip::none, ""},  // beside a PDF, not a page
      {"Gone_files", EntryKind::folder, Skip::none, ""},    // no page beside it
      {"_files", EntryKind::folder, Skip::none, ""},
      {"Page.html_files", EntryKind::folder, Skip::none, ""},
      // Junk, left out without a line.
      {"desktop.ini", EntryKind::file, Skip::quietly, ""},
      {"Desktop.INI", EntryKind::file, Skip::quietly, ""},
      {"Thumbs.db", EntryKind::file, Skip::quietly, ""},
      {"thumbs.db", EntryKind::file, Skip::quietly, ""},
      {".DS_Store", EntryKind::file, Skip::quietly, ""},
      {"._notes.txt", EntryKind::file, Skip::quietly, ""},
      {"notes.txt~", EntryKind::file, Skip::quietly, ""},
      {".notes.txt.swp", EntryKind::file, Skip::quietly, ""},
      {"NOTES.SWP", EntryKind::file, Skip::quietly, ""},
      {".git", EntryKind::folder, Skip::quietly, ""},
      {".svn", EntryKind::folder, Skip::quietly, ""},
      {".hg", EntryKind::folder, Skip::quietly, ""},
      // Add-ins are no documents.
      {"MEMO00.adi", EntryKind::file, Skip::addin, ""},
      {"GAME.ADI", EntryKind::file, Skip::addin, ""},
      {".adi", EntryKind::file, Skip::none, ""},
      // One line each.
      {"Page_files", EntryKind::folder, Skip::with_line, "the files of the saved page Page.html"},
      {"Old_files", EntryKind::folder, Skip::with_line, "the files of the saved page Old.HTM"},
      {"Up", EntryKind::link, Skip::with_line, "a symbolic link, not followed"},
      {"notes-link.txt", EntryKind::link, Skip::with_line, "a symbolic link, not followed"},
      {"Page_files", EntryKind::link, Skip::with_line, "a symbolic link, not followed"},
      {"fifo", EntryKind::other, Skip::with_line, "not a regular file"},
  };
  for (const auto& c : cases) {
    // Page_files stands in the table twice, as a folder and as a link, so for that name the trace
    // alone does not tell which row failed.
    SCOPED_TRACE(c.name);
    const SkipVerdict v = skip_rule(c.name, c.kind, files);
    EXPECT_EQ(v.skip, c.skip);
    EXPECT_EQ(v.reason, c.reason);
  }
}

// Passes one verdict from skip_rule on to skip_line, which uses only the reason. The kind never
// appears in the line and is therefore checked by itself.
TEST(SkipRules, OneLineNamesTheEntry) {
  const SkipVerdict v = skip_rule("Page_files", EntryKind::folder, {"Page.htm"});
  EXPECT_EQ(skip_line("Page_files", v), "skipped: Page_files: the files of the saved page Page.htm");
  EXPECT_EQ(v.kind, "saved page's files");
}

}  // namespace
}  // namespace batch
