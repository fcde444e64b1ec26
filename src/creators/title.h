// SPDX-License-Identifier: GPL-3.0-or-later
// The title an add-in made from a file name carries: in the organiser's code,
// and short enough for the organiser to hold.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace creators {

// The longest title line (title, " -" and the block suffix) the organiser holds.
inline constexpr std::size_t kTitleLineMax = 128;

// A file name as the organiser shows it: a name in UTF-8 (as this host keeps
// names) converted to Shift-JIS, a character Shift-JIS lacks written as its
// reading (café as cafe) or else the geta mark; any other name (plain ASCII, or bytes that are no UTF-8,
// Shift-JIS among them) as it is.
std::string title_from_name(std::string_view name);

// A Shift-JIS title of at most `limit` bytes. A longer one is cut from the
// front and starts with "…": at a separator where that leaves the most of the
// path ("…\TRIPS\ITINERARY.TXT"), else at a character boundary, so that the
// document's own name stays and no two-byte character is cut.
std::string fit_title(std::string_view title, std::size_t limit);

// The name `file` goes by for the user: the document a batch builder says it
// stands for (KIT_DOCUMENT_TITLE: a copy under the short name, a converted
// text, a one-bit picture), else `input_name`.
std::string document_name(std::string_view file, std::string_view input_name);

}  // namespace creators
