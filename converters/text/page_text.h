// SPDX-License-Identifier: GPL-3.0-or-later
// The text of an HTML page as a reader shows it, through libxml2's HTML parser.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace conv {

// Each run of white space (blank, tab, line end, form feed) as one blank, none
// at either end: how a title reads.
std::string collapse_white_space(std::string_view raw);

struct PageText {
  std::string title;  // UTF-8, white space collapsed; empty when the page has none
  // The lines in UTF-8, each ended by a line feed, in one string: a page may
  // hold millions of short lines, which strings of their own would take ten
  // times the memory of their text for.
  std::string lines;
  // One a line: whether it comes from <pre>, whose spaces and line breaks are kept.
  std::vector<bool> preformatted;
};

// A page's text in UTF-8, given piece by piece as the parser reads on.
class Utf8Pieces {
 public:
  virtual ~Utf8Pieces() = default;
  // Appends the next piece to *out (at least one byte); false once the page has
  // ended or can be read no further (the source keeps why).
  virtual bool next(std::string* out) = 0;
};

// The deepest nesting of elements a page may have: deeper pages are refused
// rather than laid out in part. libxml2 looks through the open elements for
// each end tag, so what a page costs grows with its depth as well as its size:
// 4 MB of end tags that close nothing, at this depth, take 6 s.
inline constexpr std::size_t kMaxPageDepth = 4096;

// Parses a page (tag soup is repaired as a browser would) and lays out its text:
// scripts, styles and the head leave nothing; runs of white space become one
// blank; block elements, <br>, paragraphs, list items and table rows start new
// lines, paragraphs and headings are set off by an empty line; list items start
// with "- " or their number; table cells are parted by two blanks; an image
// shows its alternative text in brackets; entities are decoded. The parser reads
// the page as it goes and the text is laid out from its events, so that only
// the laid-out lines and a piece are held. False, with why, when the page could
// not be read to its end: nested deeper than kMaxPageDepth, or the parser
// stopped (out of memory).
bool page_text(Utf8Pieces& page, PageText* laid_out, std::string* error);

}  // namespace conv
