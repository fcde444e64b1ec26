// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/text/iconv_codec.h"

#include <gtest/gtest.h>

namespace conv {
namespace {

using namespace std::string_literals;

TEST(DecodeText, InvalidAndCutSequencesBecomeGeta) {
  const struct {
    const char* code;
    // The `s` literals keep the NUL bytes inside the UTF-16LE inputs, and "a\xFF" "b" is split
    // because the hex escape would otherwise take the b as another digit.
    std::string in;
    std::u32string out;
  } cases[] = {
      {"UTF-8",
       "a\xFF"
       "b",
       U"a〓b"},
      {"UTF-8", "a\xE3\x81", U"a〓"},
      {"EUC-JP-MS", "\xA4\xA2\xA4", U"あ〓"},
      {"CP932", "\x82\xA0\x82", U"あ〓"},
      {"UTF-16LE",
       "a\0\x00\xD8"
       "b\0"s,
       U"a〓b"},  // lone surrogate
      {"UTF-16LE", "a\0b"s, U"a〓"},
      {"ISO-2022-JP-2", "\x1B$B$\"\x1B(Bz", U"あz"},
      // An escape cut off at the end keeps the line end behind it.
      {"ISO-2022-JP-2", "\x1B$B!#\x1B\n", U"。〓\n"},
      {"ISO-2022-JP-2", "a\x1B\r", U"a〓\r"},
  };
  for (const auto& c : cases) {
    // Fresh for each case, since decode_text appends.
    std::u32string out;
    std::string error;
    ASSERT_TRUE(decode_text(c.in, c.code, &out, &error)) << error;
    EXPECT_EQ(out, c.out) << c.code;
  }
}

TEST(EncodeCp932, CharactersCp932LacksBecomeGeta) {
  std::string out, error;
  ASSERT_TRUE(encode_cp932(U"A\u00E9\U0001F600\u3042\r\n", &out, &error)) << error;
  // é and the emoji each give a single 81 AC; あ gives 82 A0.
  EXPECT_EQ(out, "A\x81\xAC\x81\xAC\x82\xA0\r\n");
}

TEST(EncodeCp932, LargeTextInOneCall) {
  const std::u32string text(300000, U'\u3042');
  std::string out, error;
  ASSERT_TRUE(encode_cp932(text, &out, &error));
  // Two bytes for each あ make 600000, so the last starts at 599998; ASSERT ends the test first on
  // a wrong size, as substr throws when its start lies past the end.
  ASSERT_EQ(out.size(), 600000u);
  EXPECT_EQ(out.substr(599998), "\x82\xA0");
}

TEST(DecodeText, UnknownCodeIsAnError) {
  std::u32string out;
  std::string error;
  EXPECT_FALSE(decode_text("x", "NO-SUCH-CODE", &out, &error));
  // The message has to name the code that was refused.
  EXPECT_NE(error.find("NO-SUCH-CODE"), std::string::npos);
}

}  // namespace
}  // namespace conv
