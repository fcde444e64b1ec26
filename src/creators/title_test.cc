// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/creators/title.h"

#include <gtest/gtest.h>

namespace creators {
namespace {

TEST(TitleFromName, UtfEightBecomesShiftJisWithReadingsAndTheGetaMark) {
  const struct {
    const char* name;
    const char* title;
  } cases[] = {
      {"C:\\DOC\\MEMO.TXT", "C:\\DOC\\MEMO.TXT"},
      // 日本語のメモ.txt
      {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\xA1\xE3\x83\xA2.txt",
       "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x81\x83\x82.txt"},
      // Characters Shift-JIS lacks: é and © by their readings, an emoji as
      // nothing, a Georgian letter as the geta mark 〓.
      {"caf\xC3\xA9 \xC2\xA9.txt", "cafe (c).txt"},
      {"a\xF0\x9F\x98\x80.txt", "a.txt"},
      {"a\xE1\x83\x90.txt", "a\x81\xAC.txt"},
      // Not UTF-8: the bytes as they are (a Shift-JIS name stays Shift-JIS).
      {"\x83\x81\x83\x82.txt", "\x83\x81\x83\x82.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(title_from_name(c.name), c.title);
  }
}

TEST(FitTitle, LongTitlesAreCutFromTheFront) {
  const std::string deep = "/HOME/ME/A/B/C/D/TRIPS\\ITINERARY.TXT";
  const struct {
    std::string title;
    std::size_t limit;
    std::string fitted;
  } cases[] = {
      {deep, 100, deep},
      {deep, deep.size(), deep},
      // At a separator, keeping as much of the path as fits.
      {deep, 26, "\x81\x63/C/D/TRIPS\\ITINERARY.TXT"},
      {deep, 22, "\x81\x63/TRIPS\\ITINERARY.TXT"},
      {deep, 21, "\x81\x63\\ITINERARY.TXT"},
      // The name alone does not fit: at a character boundary.
      {deep, 10,
       "\x81\x63"
       "RARY.TXT"},
      // A two-byte character whose trail byte is 0x5C (ソ) is no separator, and
      // is never cut.
      {"/D/\x83\x5C\x83\x5C.TXT", 9, "\x81\x63\x83\x5C.TXT"},
      {"/D/\x83\x5C\x83\x5C.TXT", 8, "\x81\x63\x83\x5C.TXT"},
      {"/D/\x83\x5C\x83\x5C.TXT", 7, "\x81\x63.TXT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title + " to " + std::to_string(c.limit));
    const std::string fitted = fit_title(c.title, c.limit);
    EXPECT_EQ(fitted, c.fitted);
    EXPECT_LE(fitted.size(), c.limit);
  }
}

}  // namespace
}  // namespace creators
