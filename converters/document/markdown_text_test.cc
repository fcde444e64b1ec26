// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/document/markdown_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace conv {
namespace {

// The laid-out lines, each ended by a line feed; one flag for each.
std::string lines_of(const PageText& page) {
  // Each laid-out line must have its own preformatted flag. The check sits in this helper so that
  // each layout case tests it along with the text; as an EXPECT it records a mismatch and still
  // lets the text be compared.
  EXPECT_EQ(static_cast<std::size_t>(std::count(page.lines.begin(), page.lines.end(), '\n')),
            page.preformatted.size());
  return page.lines;
}

// Whole outputs are compared, so the empty lines between blocks count too, as does their absence
// at the end. In the loose list, "more of a" is indented by three blanks because the mark "1) " is
// three characters wide.
TEST(MarkdownText, LaidOutWithoutItsMarks) {
  const struct {
    const char* name;
    const char* markdown;
    const char* text;
  } cases[] = {
      {"headings and paragraphs", "# Trip\n\nFirst line\nsame paragraph.\n\n## Day one\nWalk.\n",
       "Trip\n\nFirst line same paragraph.\n\nDay one\n\nWalk.\n"},
      {"setext heading", "Plan\n====\ntext\n", "Plan\n\ntext\n"},
      {"emphasis and code", "Some **bold**, *soft*, __under__ and `code()`.\n",
       "Some bold, soft, under and code().\n"},
      {"links: the text, then the address",
       "See [the map](https://example.org/map) or <https://a.example>.\n",
       "See the map (https://example.org/map) or https://a.example.\n"},
      {"pictures: the description in brackets", "![a castle](castle.jpg)\n", "[a castle]\n"},
      {"a tight list", "- one\n- two\n  - deep\n- three\n", "- one\n- two\n  - deep\n- three\n"},
      {"a numbered list", "3. c\n4. d\n", "3. c\n4. d\n"},
      {"a loose list", "1) a\n\n   more of a\n\n2) b\n", "1) a\n\n   more of a\n\n2) b\n"},
      {"a quotation", "> quoted\n> still\n\nafter\n", "  quoted still\n\nafter\n"},
      {"a code block keeps its lines", "```sh\nls  -l\n  cd /\n```\n", "ls  -l\n  cd /\n"},
      {"a rule", "a\n\n---\n\nb\n", "a\n\n------------------------\n\nb\n"},
      {"HTML is left out", "<div>block</div>\n\ntext <b>bold</b>\n", "text bold\n"},
      {"a hard break", "a  \nb\\\nc\n", "a\nb\nc\n"},
      // 京都へ / 行く: no blank between two Japanese characters.
      {"Japanese lines join without a blank",
       "\xE4\xBA\xAC\xE9\x83\xBD\xE3\x81\xB8\n\xE8\xA1\x8C\xE3\x81\x8F\n",
       "\xE4\xBA\xAC\xE9\x83\xBD\xE3\x81\xB8\xE8\xA1\x8C\xE3\x81\x8F\n"},
      {"a table keeps its rows", "| a | b |\n|---|---|\n| 1 | 2 |\n", "| a | b |\n|---|---|\n| 1 | 2 |\n"},
  };
  for (const auto& c : cases) {
    // Adds the case's name to failures inside lines_of as well, which does not know the case it is
    // given.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(lines_of(markdown_text(c.markdown)), c.text);
  }
}

// The second case shows that position decides and not level: the "##" heading wins over the later
// "#". It also expects the link's address to be left out and the run of blanks to become one.
TEST(MarkdownText, TheTitleIsTheFirstHeadingsText) {
  const struct {
    const char* markdown;
    const char* title;
  } cases[] = {
      {"# \xE4\xBA\xAC\xE9\x83\xBD\xE6\x97\x85\xE8\xA1\x8C\xE3\x81\xAE\xE8\xA8\x88\xE7\x94\xBB\n\ntext\n",
       "\xE4\xBA\xAC\xE9\x83\xBD\xE6\x97\x85\xE8\xA1\x8C\xE3\x81\xAE\xE8\xA8\x88\xE7\x94\xBB"},
      {"intro\n\n## The *real*   [plan](x.md)\n\n# Later\n", "The real plan"},
      {"no heading at all\n", ""},
  };
  // These cases have no names, so the Markdown itself identifies a failing one.
  for (const auto& c : cases) EXPECT_EQ(markdown_text(c.markdown).title, c.title) << c.markdown;
}

}  // namespace
}  // namespace conv
