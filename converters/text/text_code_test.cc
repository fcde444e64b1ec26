// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/text/text_code.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/corpus.h"

namespace conv {
namespace {

using namespace std::string_literals;

// Checks the verdicts of detect_code in two ways: on short byte strings written out by hand,
// compared by code and by byte-order mark length, and on corpus files whose expected code follows
// from the start of their file name. Both tests walk a table and report the name of the row or
// file that failed, so one wrong verdict does not hide the next.
struct Case {
  const char* name;
  // A string and not a pointer, because UTF-16 and padded rows hold zero bytes. Literals with a
  // zero inside need the s suffix, or they would be cut at the first one.
  std::string text;
  TextCode code;
  // Expected length of the mark: 3 for UTF-8, 2 for UTF-16, 0 where the text has none.
  std::size_t bom;
};

// Zero bytes inside the piece are kept. The 16-byte UTF-8 line taken 400 times, for instance,
// makes a text of 6400 bytes.
std::string repeated(const std::string& piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(DetectCode, SmallTexts) {
  // An even count, so the 8000 bytes of the padded UTF-16LE row stay whole two-byte units at 8260.
  const std::string zeros(260, '\0');
  const Case cases[] = {
      {"empty", "", TextCode::ascii, 0},
      {"ascii with CRLF", "plain\r\ntext\r\n", TextCode::ascii, 0},
      {"utf-8 bom",
       "\xEF\xBB\xBF"
       "abc",
       TextCode::utf8, 3},
      {"utf-16le bom",
       "\xFF\xFE"
       "a\0"s,
       TextCode::utf16le, 2},
      {"utf-16be bom", "\xFE\xFF\0a"s, TextCode::utf16be, 2},
      {"utf-16le ascii", "h\0i\0\n\0"s, TextCode::utf16le, 0},
      {"utf-16be kana", "\x30\x42\x30\x44\0\n"s, TextCode::utf16be, 0},
      {"utf-16le kanji with low zero byte", "\x00\x4E\x8C\x4E\n\0"s, TextCode::utf16le, 0},
      {"zero-padded ascii is not utf-16", "abc"s + std::string(40, '\0') + "def", TextCode::ascii, 0},
      // Two ASCII characters read as one UTF-16 unit make a CJK character:
      // only the zero bytes tell UTF-16, and padding at the end is none of them.
      {"utf-8 page padded at its end", repeated("<p>\xE3\x81\x82 text</p>\n", 400) + zeros, TextCode::utf8,
       0},
      {"shift-jis page padded at its end", repeated("<p>\x82\xA0 text</p>\n", 400) + zeros,
       TextCode::shift_jis, 0},
      {"ascii page padded at its end", repeated("<p>plain text</p>\n", 400) + zeros, TextCode::ascii, 0},
      {"utf-16le padded at its end", repeated("a\0b\0"s, 2000) + zeros, TextCode::utf16le, 0},
      {"utf-16le kana ending in its line end", "\x42\x30\x44\x30\n\0"s, TextCode::utf16le, 0},
      {"utf-8 pages joined, one padded",
       repeated("<p>\xE3\x81\x82 text</p>\n", 400) + zeros + repeated("<p>\xE3\x81\x84 more</p>\n", 400),
       TextCode::utf8, 0},
      // A, U+3000 and A, 一: two zero bytes in a row.
      {"utf-16le ascii beside characters with a zero low byte",
       repeated("A\0\0\x30"
                "A\0\0\x4E"s,
                100),
       TextCode::utf16le, 0},
      // ー, U+3000 and A.
      {"utf-16be characters with a zero low byte beside ascii", repeated("\x30\xFC\x30\0\0A"s, 100),
       TextCode::utf16be, 0},
      {"iso-2022-jp", "\x1B$B$\"\x1B(B\n", TextCode::iso2022jp, 0},
      {"iso-2022-jp x0212", "\x1B$(D+!\x1B(B", TextCode::iso2022jp, 0},
      {"escape that is no JIS shift", "\x1B[1m", TextCode::ascii, 0},
      {"utf-8", "\xE3\x81\x82\xE3\x81\x84", TextCode::utf8, 0},
      {"utf-8 overlong is not utf-8", "\xC0\xAF\xE3\x81\x82", TextCode::shift_jis, 0},
      // あいうえお in EUC-JP: A4 A2 ... (as Shift-JIS, half-width kana).
      {"euc-jp hiragana", "\xA4\xA2\xA4\xA4\xA4\xA6\xA4\xA8\xA4\xAA", TextCode::euc_jp, 0},
      // あいうえお in Shift-JIS: 82 A0 ... (0x82 is no EUC-JP byte).
      {"shift-jis hiragana", "\x82\xA0\x82\xA2\x82\xA4\x82\xA6\x82\xA8", TextCode::shift_jis, 0},
      {"shift-jis half-width kana", "\xB1\xB2\xB3", TextCode::shift_jis, 0},
  };
  for (const Case& c : cases) {
    const DetectedCode d = detect_code(c.text);
    EXPECT_EQ(d.code, c.code) << c.name;
    EXPECT_EQ(d.bom_length, c.bom) << c.name;
  }
}

// The corpus names each text after its code.
TEST(DetectCode, CorpusTexts) {
  KIT_TEST_NEEDS_CORPUS();
  // No prefix here begins another, so the order of rows does not matter; a longer one added later
  // must stand before the shorter one it begins with.
  const struct {
    const char* prefix;
    TextCode code;
  } prefixes[] = {
      {"ambiguous-eucjp", TextCode::euc_jp},
      {"cp932", TextCode::shift_jis},
      {"en-", TextCode::ascii},
      {"eucjp", TextCode::euc_jp},
      {"invalid-sjis", TextCode::shift_jis},
      {"iso2022jp", TextCode::iso2022jp},
      {"mixed-macbinary-sjis", TextCode::shift_jis},
      {"sjis", TextCode::shift_jis},
      {"utf16be", TextCode::utf16be},
      {"utf16le", TextCode::utf16le},
      {"utf8", TextCode::utf8},
  };
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kit_test::corpus_path("text"))) {
    const std::string name = entry.path().filename().string();
    // The name begins with invalid-sjis, so the table would expect Shift-JIS of it.
    if (name == "invalid-sjis-encoding_rs-shift_jis_in_ref.utf8.txt") continue;  // UTF-8
    for (const auto& p : prefixes) {
      // Searching back from position 0 can match only at the start: ambiguous-eucjp does not match
      // the eucjp row.
      if (name.rfind(p.prefix, 0) != 0) continue;
      // Binary mode keeps line ends and UTF-16 bytes as they are on disk.
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string text{std::istreambuf_iterator<char>(in), {}};
      // Comparing names instead of enum values makes a failure readable.
      EXPECT_STREQ(iconv_name(detect_code(text).code), iconv_name(p.code)) << name;
      ++seen;
      break;
    }
  }
  // Files that match no prefix are passed over silently, so this catches a corpus that is empty or
  // renamed: at least 41 files must have been judged.
  EXPECT_GT(seen, 40);
}

}  // namespace
}  // namespace conv
