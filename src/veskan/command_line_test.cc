// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/veskan/command_line.h"

#include <gtest/gtest.h>

namespace veskan {
namespace {

// Checks read_command_line() with literal word lists, without touching a port, folder or record.
// The first test passes accepted lines one after another through the same CommandLine, so it also
// shows that each call starts from the defaults. The second goes through a table of refused lines,
// each with a piece of the message it must give.
TEST(CommandLine, ReadsEachSubcommandsOptions) {
  CommandLine line;
  std::string error;
  ASSERT_TRUE(read_command_line({"sync", "--organiser", "office", "--port=/dev/ttyUSB0", "--all", "--dry-run",
                                 "--max-addins", "875", "docs", "--", "--odd"},
                                &line, &error))
      << error;
  EXPECT_EQ(line.subcommand, Subcommand::sync);
  EXPECT_EQ(line.organiser, "office");
  EXPECT_EQ(line.port, "/dev/ttyUSB0");
  EXPECT_TRUE(line.all);
  EXPECT_TRUE(line.dry_run);
  EXPECT_EQ(line.max_addins, 875);
  // The "--" itself is dropped, and "--odd" after it is a path in spite of its dashes.
  EXPECT_EQ(line.paths, (std::vector<std::string>{"docs", "--odd"}));

  ASSERT_TRUE(read_command_line({"sync", "docs"}, &line, &error)) << error;
  // The call before left "office", 875 and --all in this same object, so these three checks fail
  // if the reader stops resetting it.
  EXPECT_EQ(line.organiser, "default");
  EXPECT_EQ(line.max_addins, 20);
  EXPECT_FALSE(line.all);

  ASSERT_TRUE(read_command_line({"forget", "--all"}, &line, &error)) << error;
  EXPECT_TRUE(line.all);
  ASSERT_TRUE(read_command_line({"preview", "docs", "-o", "page.html"}, &line, &error)) << error;
  EXPECT_EQ(line.output, "page.html");
  ASSERT_TRUE(read_command_line({"ports"}, &line, &error)) << error;
  ASSERT_TRUE(read_command_line({"history", "--organiser=office"}, &line, &error)) << error;
  EXPECT_EQ(line.organiser, "office");
}

// The rows cover the reader's stages: finding the subcommand, matching an option to it, reading
// its value and counting the paths. "status --port" fails at the option, although its folder is in
// order.
TEST(CommandLine, RefusesWhatNoSubcommandTakes) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{}, "a subcommand is needed"},
      {{"send", "docs"}, "unknown subcommand 'send'"},
      {{"sync"}, "sync needs a folder"},
      {{"status", "--port", "/dev/ttyS0", "docs"}, "unknown option '--port' for status"},
      {{"sync", "--max-addins", "0", "docs"}, "--max-addins needs a number"},
      {{"sync", "--max-addins", "many", "docs"}, "--max-addins needs a number"},
      {{"sync", "docs", "--organiser"}, "option --organiser needs an argument"},
      {{"sync", "--organiser=", "docs"}, "must not be empty"},
      {{"sync", "--all=yes", "docs"}, "takes no argument"},
      {{"history", "docs"}, "takes no folder"},
      {{"forget"}, "forget needs the documents, or --all"},
      {{"forget", "--all", "memo.txt"}, "forget needs the documents, or --all"},
      {{"preview", "a", "b"}, "preview takes one folder"},
      {{"ports", "--all"}, "unknown option '--all' for ports"},
  };
  for (const auto& [words, says] : cases) {
    CommandLine line;
    std::string error;
    EXPECT_FALSE(read_command_line(words, &line, &error)) << says;
    // Only a piece of the message is compared, so the wording around it may change without
    // breaking the row.
    EXPECT_NE(error.find(says), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace veskan
