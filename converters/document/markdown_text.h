// SPDX-License-Identifier: GPL-3.0-or-later
// A Markdown text laid out for the text reader, through the CommonMark
// library (cmark): what a reader of the rendered page sees, without the
// marks that make it.
#pragma once

#include <string_view>

#include "converters/text/page_text.h"

namespace conv {

// Lays out a Markdown text given in UTF-8: headings, paragraphs, code blocks
// and list items on lines of their own, set off by empty lines as a page's
// are; list items start with "- " or their number, and what lies inside an
// item or a quotation is indented by two blanks; emphasis and code keep their
// text without their marks; a link is its text followed by its address in
// brackets (the address alone where the two are the same); a picture is its
// description in square brackets; HTML in the text is left out; a line break
// inside a paragraph is a blank, none between two Japanese characters. The
// title is the text of the first heading, white space collapsed; empty when
// there is no heading.
PageText markdown_text(std::string_view utf8);

}  // namespace conv
