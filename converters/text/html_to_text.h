// SPDX-License-Identifier: GPL-3.0-or-later
// HTOX's work: an HTML page as Shift-JIS text that the text reader creator takes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "converters/text/cp932_table.h"
#include "converters/text/page_text.h"
#include "converters/text/text_stream.h"

namespace conv {

// What the first line holds before the title; the HTML recipe has DOCPAK read its
// title from byte 8 of the text.
inline constexpr std::string_view kTitlePrefix = "Title:  ";
static_assert(kTitlePrefix.size() == 8);

// The longest title DOCPAK takes.
inline constexpr std::size_t kMaxTitleBytes = 119;

// The size of the pieces a page is read, parsed and written in.
inline constexpr std::size_t kPagePieceSize = 1 << 16;

// Converts a page in any code NKF reads (normally NKF's Shift-JIS) to CP932 text
// with CR LF line ends: the title line, an empty line, then the page's text
// wrapped at `columns` (0: not wrapped). The page is read in pieces of
// piece_size bytes (twice when its first piece does not decide its code) and
// the text goes to `out` in pieces, all of it only once the page has been read.
bool html_to_text(TextSource& page, std::size_t columns, const TextSink& out, std::string* error,
                  std::size_t piece_size = kPagePieceSize);
bool html_to_text(std::string_view page, std::size_t columns, std::string* out, std::string* error);

// html_to_text's two halves, for documents made of several pages or titled
// from elsewhere. The first recognises the page's code and lays it out (UTF-8,
// with NKF's folding); the second writes the title line, the empty line and the
// wrapped text, in CP932 with CR LF line ends.
bool lay_out_page(TextSource& page, std::size_t piece_size, PageText* laid_out, std::string* error);
bool lay_out_page(std::string_view page, PageText* laid_out, std::string* error);
bool page_to_shift_jis(const PageText& laid_out, std::size_t columns, const TextSink& out,
                       std::string* error);
bool page_to_shift_jis(const PageText& laid_out, std::size_t columns, std::string* out, std::string* error);
// Several laid-out pages under one title (UTF-8), one after another, an empty
// line between those that hold text; a page may come more than once.
// *replaced, when given, receives the characters Shift-JIS lacked.
bool pages_to_shift_jis(std::string_view title, const std::vector<const PageText*>& pages,
                        std::size_t columns, const TextSink& out, std::string* error,
                        Cp932Table::Replaced* replaced = nullptr);

}  // namespace conv
