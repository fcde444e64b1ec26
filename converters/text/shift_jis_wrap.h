// SPDX-License-Identifier: GPL-3.0-or-later
// Cutting Shift-JIS lines to a width in columns.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace conv {

// Splits one line (no line end) into lines of at most `columns` columns, where a
// one-byte character takes one column and a two-byte character two; a two-byte
// character is never split. Words of one-byte characters move whole to the next
// line when they fit there, and the blanks at the break are dropped; a longer
// word, or a run of two-byte characters, is cut where the width ends. With
// keep_blanks (preformatted text) the line is only cut, never rearranged.
// columns below 2 leave the line whole.
std::vector<std::string> wrap_shift_jis(std::string_view line, std::size_t columns, bool keep_blanks);

// The longest start of `text` of at most max_bytes bytes that ends on a character
// boundary.
std::string_view shift_jis_prefix(std::string_view text, std::size_t max_bytes);

}  // namespace conv
