// SPDX-License-Identifier: GPL-3.0-or-later
// The character folding that nkf applies when it writes Shift-JIS, so that NKF
// gives the same text a user of nkf would get.
#pragma once

#include <string>

namespace conv {

// Half-width katakana become full-width; a half-width voiced or semi-voiced mark
// after a kana that has that form joins it (ｶﾞ gives ガ, ﾊﾟ gives パ, ｳﾞ gives ヴ).
// The yen sign and the overline become their full-width forms, which Shift-JIS
// holds unambiguously (its bytes 0x5C and 0x7E also read as backslash and tilde).
// Curly quotes in Latin text become plain ones (ShiftJisFolder).
void fold_for_shift_jis(std::u32string* text);

// The same folding one character at a time, for a text that passes in pieces: a
// kana from a half-width one is held back until the next character shows whether
// a mark joins it. emit(char32_t) receives the folded characters.
//
// Curly quotes in Latin text become the plain ones (“Hello” gives "Hello",
// don’t gives don't): Shift-JIS holds them only as full-width characters,
// which set a Latin word apart on the organiser's screen. Beside Japanese text
// they stay: an opening quote is judged by the character after it (held back
// like a kana), a closing one by the character before it.
class ShiftJisFolder {
 public:
  // `kana_only`: only the kana are folded, as nkf folds them for UTF-8.
  explicit ShiftJisFolder(bool kana_only = false) : kana_only_(kana_only) {}

  template <typename Emit>
  void put(char32_t c, Emit&& emit) {
    if (holding_) {
      holding_ = false;
      if (is_opening_quote(held_)) {
        give(is_wide(c) ? held_ : plain_quote(held_), emit);
      } else {
        if (c == kVoicedMark || c == kSemiVoicedMark) {
          const char32_t joined = c == kVoicedMark ? voiced(held_) : semi_voiced(held_);
          if (joined != 0) {
            give(joined, emit);
            return;
          }
        }
        give(held_, emit);
      }
    }
    if (kana_only_ && !(c >= kFirstHalfWidth && c <= kSemiVoicedMark)) {
      give(c, emit);
    } else if ((c >= kFirstHalfWidth && c <= kSemiVoicedMark) || is_opening_quote(c)) {
      held_ = c <= kSemiVoicedMark && c >= kFirstHalfWidth ? full_width(c) : c;
      holding_ = true;
    } else if (is_closing_quote(c)) {
      give(after_wide_ ? c : plain_quote(c), emit);
    } else if (c == U'\u00A5') {
      give(U'\uFFE5', emit);
    } else if (c == U'\u203E') {
      give(U'\uFFE3', emit);
    } else {
      give(c, emit);
    }
  }

  // Whether put(c) would give c itself at once; when it would, c is taken as
  // given (the caller writes it itself).
  bool passes(char32_t c) {
    if (holding_ || !(c < U'\u00A5' ||
                      (c > U'\u00A5' && c != U'\u203E' && c != U'\u2018' && c != U'\u2019' &&
                       c != U'\u201C' && c != U'\u201D' && (c < kFirstHalfWidth || c > kSemiVoicedMark)))) {
      return false;
    }
    after_wide_ = is_wide(c);
    return true;
  }

  // Gives up the character held back, if any.
  template <typename Emit>
  void flush(Emit&& emit) {
    if (holding_) give(held_, emit);
    holding_ = false;
  }

 private:
  static constexpr char32_t kFirstHalfWidth = U'\uFF61';
  static constexpr char32_t kVoicedMark = U'\uFF9E';
  static constexpr char32_t kSemiVoicedMark = U'\uFF9F';

  static bool is_opening_quote(char32_t c) { return c == U'\u201C' || c == U'\u2018'; }
  static bool is_closing_quote(char32_t c) { return c == U'\u201D' || c == U'\u2019'; }
  static char32_t plain_quote(char32_t c) { return c == U'\u201C' || c == U'\u201D' ? U'"' : U'\''; }
  // Kana, kanji and the full-width forms: Japanese text. (Not the pictures
  // beyond, which read as nothing.)
  static bool is_wide(char32_t c) {
    return (c >= U'\u2E80' && c <= U'\uFFEF') || (c >= U'\U00020000' && c <= U'\U0003FFFF');
  }

  template <typename Emit>
  void give(char32_t c, Emit&& emit) {
    after_wide_ = is_wide(c);
    emit(c);
  }

  // The full-width form of U+FF61 to U+FF9F.
  static char32_t full_width(char32_t half_width);
  // The voiced and semi-voiced forms of a full-width kana that came from a
  // half-width one, or 0.
  static char32_t voiced(char32_t c);
  static char32_t semi_voiced(char32_t c);

  char32_t held_ = 0;
  bool holding_ = false;
  bool kana_only_ = false;
  bool after_wide_ = false;  // the last character given was Japanese
};

}  // namespace conv
