// The character folding that nkf applies when it writes Shift-JIS, so that NKF
// gives the same text a user of nkf would get.
#pragma once

#include <string>

namespace conv {

// Half-width katakana become full-width; a half-width voiced or semi-voiced mark
// after a kana that has that form joins it (ｶﾞ gives ガ, ﾊﾟ gives パ, ｳﾞ gives ヴ).
// The yen sign and the overline become their full-width forms, which Shift-JIS
// holds unambiguously (its bytes 0x5C and 0x7E also read as backslash and tilde).
void fold_for_shift_jis(std::u32string* text);

}  // namespace conv
