// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/common/line_parser.h"

#include <gtest/gtest.h>

namespace common {
namespace {

// A word as the table shows it: each quoted byte is followed by "'".
std::string shown(const Word& word) {
  std::string s;
  for (std::size_t i = 0; i < word.text.size(); ++i) {
    s += word.text[i];
    // An apostrophe in the text looks like a mark: Bob's in the table is plain text, as its line
    // has no quotes.
    if (word.quoted[i]) s += '\'';
  }
  return s;
}

TEST(CommandLineTest, SplitsWordsAndRedirections) {
  // The words are in the form that shown() gives: m'y' 'd'i'r'\*.* says that the wildcards after
  // the closing quote are not marked as quoted.
  struct Case {
    const char* line;
    std::vector<std::string> words;
    const char* input;
    const char* output;
    OutputMode mode;
  } cases[] = {
      {"COPY A B", {"COPY", "A", "B"}, "", "", OutputMode::none},
      {"  COPY\tA   B  ", {"COPY", "A", "B"}, "", "", OutputMode::none},
      {"COPY A B >NUL", {"COPY", "A", "B"}, "", "NUL", OutputMode::create},
      {"X >out <in", {"X"}, "in", "out", OutputMode::create},
      {"X>out<in", {"X"}, "in", "out", OutputMode::create},
      {"X > out >> log", {"X"}, "", "log", OutputMode::append},
      {"P \"a b\" c", {"P", "a' 'b'", "c"}, "", "", OutputMode::none},
      {"P \"my dir\"\\*.*", {"P", "m'y' 'd'i'r'\\*.*"}, "", "", OutputMode::none},
      {"P \"a >b.txt\"", {"P", "a' '>'b'.'t'x't'"}, "", "", OutputMode::none},
      {"P \"\" x", {"P", "", "x"}, "", "", OutputMode::none},
      {"FOLMA&TX x&y a;b Bob's", {"FOLMA&TX", "x&y", "a;b", "Bob's"}, "", "", OutputMode::none},
      {"P C:\\DIR\\ \\\\x", {"P", "C:\\DIR\\", "\\\\x"}, "", "", OutputMode::none},
      {"P >\"my out\"", {"P"}, "", "my out", OutputMode::create},
      {"", {}, "", "", OutputMode::none},
  };
  for (const Case& c : cases) {
    ParsedLine parsed;
    std::string error;
    // A line that fails to parse ends the test here, since its half-filled result would only add
    // misleading failures.
    ASSERT_TRUE(parse_command_line(c.line, &parsed, &error)) << c.line << ": " << error;
    std::vector<std::string> words;
    for (const Word& w : parsed.words) words.push_back(shown(w));
    EXPECT_EQ(words, c.words) << c.line;
    EXPECT_EQ(parsed.input, c.input) << c.line;
    // A row expects has_input just where it names an input file. A line with <"" would not fit
    // this table: it sets has_input with an empty name.
    EXPECT_EQ(parsed.has_input, *c.input != '\0') << c.line;
    EXPECT_EQ(parsed.output, c.output) << c.line;
    EXPECT_EQ(parsed.output_mode, c.mode) << c.line;
  }
}

// The row X > <in fails at the second sign, the other rows without a file at the end of the line.
// In both cases the message names the sign that was waiting, here > and not <.
TEST(CommandLineTest, RefusesWhatCannotBeCarriedOut) {
  struct Case {
    const char* line;
    const char* error;
  } cases[] = {
      {"COPY \"A B", "Missing closing quote"}, {"X >", "Missing file name after >"},
      {"X >   ", "Missing file name after >"}, {"X <", "Missing file name after <"},
      {"X >> ", "Missing file name after >>"}, {"X > <in", "Missing file name after >"},
      {"X | Y", "Pipes are not supported: |"},
  };
  for (const Case& c : cases) {
    ParsedLine parsed;
    std::string error;
    // These checks let the loop go on, so one wrong row does not hide the others.
    EXPECT_FALSE(parse_command_line(c.line, &parsed, &error)) << c.line;
    EXPECT_EQ(error, c.error) << c.line;
  }
}

}  // namespace
}  // namespace common
