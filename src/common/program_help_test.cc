// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/common/program_help.h"

#include <gtest/gtest.h>

#include <vector>

#include "src/common/kit_version.h"

namespace common {
namespace {

// Checks the help code through the functions that return a value, so nothing is printed on
// standard output. Most inputs stand in tables whose checks let the loop go on, and each failure
// in a table of options or wrapped text names its input. The expected texts are written out in
// full, so a change of wording in the help code has to be made here too.
TEST(StandardOption, OnlyTheWholeFirstArgument) {
  const struct {
    // The program's name comes first, as main gets it. No null pointer closes the list, so argc
    // alone must bound the reading.
    std::vector<const char*> argv;
    StandardOption expected;
  } cases[] = {
      {{"DOCPAK"}, StandardOption::none},
      {{"DOCPAK", "--help"}, StandardOption::help},
      {{"DOCPAK", "--version"}, StandardOption::version},
      {{"DOCPAK", "--help", "MEMO.TXT"}, StandardOption::help},
      {{"DOCPAK", "MEMO.TXT", "--help"}, StandardOption::none},
      {{"DOCPAK", "--HELP"}, StandardOption::none},
      {{"DOCPAK", "--helpme"}, StandardOption::none},
      {{"DOCPAK", "--versio"}, StandardOption::none},
      {{"DOCPAK", "-help"}, StandardOption::none},
      {{"DOCPAK", "-v"}, StandardOption::none},
      {{"DOCPAK", "/8"}, StandardOption::none},
      {{"DOCPAK", ""}, StandardOption::none},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(standard_option(static_cast<int>(c.argv.size()), c.argv.data()), c.expected)
        << (c.argv.size() > 1 ? c.argv[1] : "(none)");
  }
}

TEST(HelpText, UsageLinesOptionsAndTheStandardOptions) {
  // The usage has two lines and no final line end, so it covers both prefixes and the way the last
  // line is ended.
  const ProgramHelp help{"FOLMA&TX", "FOLMA&TX PATH...\nFOLMA_TX PATH...", "Does it.\n",
                         "  /X   an option\n"};
  EXPECT_EQ(help_text(help),
            "Usage: FOLMA&TX PATH...\n"
            "   or: FOLMA_TX PATH...\n"
            "Does it.\n"
            "\n"
            "Options:\n"
            "  /X   an option\n"
            "  --help     show this help and end (only as the first argument)\n"
            "  --version  show the version and end (only as the first argument)\n");
  // Taking the version from KIT_VERSION keeps this check valid when the version changes.
  EXPECT_EQ(version_line("FOLMA&TX"), std::string("FOLMA&TX (VESKAN kit) ") + KIT_VERSION + "\n");
}

// Widths 7 and 6 pin the limit for "one two": its 7 characters just fit the first, so the line end
// is not counted in the width.
TEST(WrapWords, FillsEachLineWithTheWordsThatFit) {
  const struct {
    const char* text;
    std::size_t width;
    const char* expected;
  } cases[] = {
      {"", 10, ""},
      {"  \n ", 10, ""},
      {"one", 10, "one\n"},
      {"one two", 7, "one two\n"},
      {"one two", 6, "one\ntwo\n"},
      {"one two three", 9, "one two\nthree\n"},
      // Blanks and line ends between words are one break each.
      {" one  two\nthree ", 20, "one two three\n"},
      {"a longwordbeyond b", 5, "a\nlongwordbeyond\nb\n"},
      {"longwordbeyond", 5, "longwordbeyond\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(wrap_words(c.text, c.width), c.expected) << '"' << c.text << "\" at " << c.width;
  }
}

TEST(StatusSentence, EachStatusWithItsMeaningInTheOrderGiven) {
  // The last row below puts status 3 before 0 and 1, which would fail if the sentence were sorted
  // by number.
  const StatusMeaning done{0, "when all went well"}, usage{1, "without a PATH"},
      link{3, "when the link failed"};
  const struct {
    std::vector<StatusMeaning> statuses;
    const char* expected;
  } cases[] = {
      {{done}, "It ends with status 0 when all went well."},
      {{done, usage}, "It ends with status 0 when all went well, 1 without a PATH."},
      {{link, done, usage},
       "It ends with status 3 when the link failed, 0 when all went well, 1 without a PATH."},
  };
  for (const auto& c : cases) EXPECT_EQ(status_sentence(c.statuses), c.expected);
}

}  // namespace
}  // namespace common
