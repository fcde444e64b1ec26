// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/text/nkf_folding.h"

namespace conv {
namespace {

// Full-width forms of U+FF61 to U+FF9F, in order.
constexpr char16_t kFullWidth[] =
    u"\u3002\u300C\u300D\u3001\u30FB\u30F2\u30A1\u30A3\u30A5\u30A7\u30A9\u30E3"
    u"\u30E5\u30E7\u30C3\u30FC\u30A2\u30A4\u30A6\u30A8\u30AA\u30AB\u30AD\u30AF"
    u"\u30B1\u30B3\u30B5\u30B7\u30B9\u30BB\u30BD\u30BF\u30C1\u30C4\u30C6\u30C8"
    u"\u30CA\u30CB\u30CC\u30CD\u30CE\u30CF\u30D2\u30D5\u30D8\u30DB\u30DE\u30DF"
    u"\u30E0\u30E1\u30E2\u30E4\u30E6\u30E8\u30E9\u30EA\u30EB\u30EC\u30ED\u30EF"
    u"\u30F3\u309B\u309C";
static_assert(sizeof(kFullWidth) / sizeof(kFullWidth[0]) == 0x3F + 1);

bool is_ha_row(char32_t c) {
  return c == U'\u30CF' || c == U'\u30D2' || c == U'\u30D5' || c == U'\u30D8' || c == U'\u30DB';
}

}  // namespace

char32_t ShiftJisFolder::full_width(char32_t half_width) { return kFullWidth[half_width - kFirstHalfWidth]; }

char32_t ShiftJisFolder::voiced(char32_t c) {
  if (c == U'\u30A6') return U'\u30F4';
  // カ to チ alternate with their voiced forms; ツ テ ト are spaced the same way
  // after the small ッ.
  if (c >= U'\u30AB' && c <= U'\u30C1' && (c - U'\u30AB') % 2 == 0) return c + 1;
  if (c == U'\u30C4' || c == U'\u30C6' || c == U'\u30C8') return c + 1;
  if (is_ha_row(c)) return c + 1;
  return 0;
}

char32_t ShiftJisFolder::semi_voiced(char32_t c) { return is_ha_row(c) ? c + 2 : 0; }

void fold_for_shift_jis(std::u32string* text) {
  std::u32string folded;
  folded.reserve(text->size());
  ShiftJisFolder folder;
  auto emit = [&folded](char32_t c) { folded.push_back(c); };
  for (const char32_t c : *text) folder.put(c, emit);
  folder.flush(emit);
  *text = std::move(folded);
}

}  // namespace conv
