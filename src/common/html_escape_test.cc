// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/common/html_escape.h"

#include <gtest/gtest.h>

namespace common {
namespace {

// Runs html_escape over pairs of text and expected result. An ampersand is escaped even where it
// already begins an entity, so text must pass through once only, and bytes above ASCII stay
// whatever their encoding.
TEST(HtmlEscape, MarkupCharactersBecomeEntitiesAndTheRestStays) {
  const struct {
    const char* text;
    const char* escaped;
  } cases[] = {
      {"", ""},
      {"plain text", "plain text"},
      {"<script>alert('x')</script>", "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"},
      {"a & b", "a &amp; b"},
      {"&amp;", "&amp;amp;"},
      {"\" onload=\"x", "&quot; onload=&quot;x"},
      {"\x93\xFA\x96\x7B", "\x93\xFA\x96\x7B"},  // Shift-JIS bytes pass as they are
  };
  for (const auto& c : cases) {
    EXPECT_EQ(html_escape(c.text), c.escaped) << c.text;
  }
}

}  // namespace
}  // namespace common
