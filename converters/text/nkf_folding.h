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

// The same folding one character at a time, for a text that passes in pieces: a
// kana from a half-width one is held back until the next character shows whether
// a mark joins it. emit(char32_t) receives the folded characters.
class ShiftJisFolder {
 public:
  template <typename Emit>
  void put(char32_t c, Emit&& emit) {
    if (holding_) {
      holding_ = false;
      if (c == kVoicedMark || c == kSemiVoicedMark) {
        const char32_t joined = c == kVoicedMark ? voiced(held_) : semi_voiced(held_);
        if (joined != 0) {
          emit(joined);
          return;
        }
      }
      emit(held_);
    }
    if (c >= kFirstHalfWidth && c <= kSemiVoicedMark) {
      held_ = full_width(c);
      holding_ = true;
    } else if (c == U'\u00A5') {
      emit(U'\uFFE5');
    } else if (c == U'\u203E') {
      emit(U'\uFFE3');
    } else {
      emit(c);
    }
  }

  // Whether put(c) would give c itself at once.
  bool passes(char32_t c) const {
    return !holding_ && (c < U'\u00A5' ||
                         (c > U'\u00A5' && c != U'\u203E' && (c < kFirstHalfWidth || c > kSemiVoicedMark)));
  }

  // Gives up the character held back, if any.
  template <typename Emit>
  void flush(Emit&& emit) {
    if (holding_) emit(held_);
    holding_ = false;
  }

 private:
  static constexpr char32_t kFirstHalfWidth = U'\uFF61';
  static constexpr char32_t kVoicedMark = U'\uFF9E';
  static constexpr char32_t kSemiVoicedMark = U'\uFF9F';

  // The full-width form of U+FF61 to U+FF9F.
  static char32_t full_width(char32_t half_width);
  // The voiced and semi-voiced forms of a full-width kana that came from a
  // half-width one, or 0.
  static char32_t voiced(char32_t c);
  static char32_t semi_voiced(char32_t c);

  char32_t held_ = 0;
  bool holding_ = false;
};

}  // namespace conv
