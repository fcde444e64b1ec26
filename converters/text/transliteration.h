// SPDX-License-Identifier: GPL-3.0-or-later
// Readings in Shift-JIS of characters that Shift-JIS lacks: an accented Latin
// letter is read as its letter (é as e), a sign as its usual letters (€ as EUR,
// © as (c)), a picture character and an invisible mark as nothing. A character
// without a reading becomes the geta mark.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace conv {

// The longest reading, in bytes. No reading is longer than twice the fewest
// bytes its character takes in any code NKF reads, so a converter that leaves
// room for two bytes out per byte in always has room for it.
inline constexpr std::size_t kMaxReadingBytes = 4;

// The reading of c (Shift-JIS bytes, possibly none), or nullopt when c has none.
std::optional<std::string_view> shift_jis_reading(char32_t c);

}  // namespace conv
