// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/text/nkf_folding.h"

#include <gtest/gtest.h>

namespace conv {
namespace {

TEST(FoldForShiftJis, HalfWidthKanaAndMarks) {
  const struct {
    std::u32string in, out;
  } cases[] = {
      {U"ｱｲｳ", U"アイウ"},
      {U"ｶﾞｷﾞﾂﾞﾄﾞ", U"ガギヅド"},
      {U"ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟﾊﾞ", U"パピプペポバ"},
      {U"ｳﾞ", U"ヴ"},
      {U"ﾜﾞｦﾞｱﾟ", U"ワ゛ヲ゛ア゜"},  // no joined form: the mark stands alone
      {U"ﾞﾟ", U"゛゜"},
      {U"カﾞ", U"カ゛"},  // only a half-width kana takes a half-width mark
      {U"｡｢｣､･ｰ", U"。「」、・ー"},
      {U"ｯﾞ", U"ッ゛"},
      {U"¥‾", U"￥￣"},
      {U"abc\r\n", U"abc\r\n"},
      {U"“Hello” don’t ‘x’", U"\"Hello\" don't 'x'"},
      {U"「“東京”」と“京都”", U"「“東京”」と“京都”"},
      {U"“東京” is “big”.", U"“東京” is \"big\"."},
      {U"end “", U"end “"},  // nothing follows: kept
  };
  for (const auto& c : cases) {
    std::u32string text = c.in;
    fold_for_shift_jis(&text);
    EXPECT_EQ(text, c.out);
  }
}

}  // namespace
}  // namespace conv
