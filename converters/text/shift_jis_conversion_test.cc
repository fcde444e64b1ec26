#include "text/shift_jis_conversion.h"

#include <gtest/gtest.h>

#include <string>

namespace conv {
namespace {

TEST(ConvertToShiftJis, Cases) {
  const struct {
    const char* name;
    std::string input;
    std::string output;
  } cases[] = {
      {"ASCII with every line end", "a\r\nb\nc\rd", "a\r\nb\nc\rd"},
      {"Shift-JIS keeps its bytes and line ends", "\x82\xA0\r\n\x82\xA2\n", "\x82\xA0\r\n\x82\xA2\n"},
      // NEC row 13 and its IBM twin: both codes of the circled one stay as written.
      {"Shift-JIS keeps either code of a doubled character", "\x87\x40\x82\xA0", "\x87\x40\x82\xA0"},
      {"Shift-JIS cut after a lead byte", "\x82\xA0\x82\xA2\x82", "\x82\xA0\x82\xA2\x81\xAC"},
      {"Shift-JIS lead byte before a line end", "\x82\xA0\x82\xA2\x82\n", "\x82\xA0\x82\xA2\x81\xAC\n"},
      {"Shift-JIS half-width kana join", "\x82\xA0\xB6\xDE", "\x82\xA0\x83\x4B"},
      {"EUC-JP", "\xA4\xA2\xA4\xA4\r\n\xA4\xA6", "\x82\xA0\x82\xA2\r\n\x82\xA4"},
      {"UTF-8 with its mark", "\xEF\xBB\xBF\xE3\x81\x82\n", "\x82\xA0\n"},
      {"UTF-8 character outside CP932", "\xE3\x81\x82\xC3\xA9\xE3\x81\x84", "\x82\xA0\x81\xAC\x82\xA2"},
      {"UTF-16LE with its mark", std::string("\xFF\xFE\x42\x30\r\0\n\0", 8), "\x82\xA0\r\n"},
      {"UTF-16BE with its mark", std::string("\xFE\xFF\x30\x42\0\n", 6), "\x82\xA0\n"},
      {"UTF-16LE cut in a unit", std::string("\xFF\xFE\x42\x30\x44", 5), "\x82\xA0\x81\xAC"},
      {"ISO-2022-JP", "\x1B$B$\"$$\x1B(B\r\nx", "\x82\xA0\x82\xA2\r\nx"},
  };
  for (const auto& c : cases) {
    std::string out, error;
    ASSERT_TRUE(convert_to_shift_jis(c.input, &out, &error)) << c.name << ": " << error;
    EXPECT_EQ(out, c.output) << c.name;
  }
}

}  // namespace
}  // namespace conv
