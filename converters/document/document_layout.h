// SPDX-License-Identifier: GPL-3.0-or-later
// DOCTOX's work: a document's pages laid out as HTOX lays out a page, under the
// document's own title.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "converters/document/document_text.h"
#include "converters/text/cp932_table.h"

namespace conv {

// CP932 text with CR LF line ends: the title line ("Title:  " and the title,
// white space collapsed, cut to the 119 bytes DOCPAK takes), an empty line, then
// the pages' text wrapped at `columns` (0: not wrapped), an empty line between
// pages. A document without a title of its own takes `fallback_title` (UTF-8;
// the file's name). Characters CP932 lacks become the geta mark.
bool document_to_text(const DocumentText& document, std::string_view fallback_title, std::size_t columns,
                      std::string* out, std::string* error, Cp932Table::Replaced* replaced = nullptr);

// The same for a Markdown text in any code NKF reads (markdown_text): its
// title is its first heading, else `fallback_title`.
bool markdown_to_text(std::string_view file, std::string_view fallback_title, std::size_t columns,
                      std::string* out, std::string* error, Cp932Table::Replaced* replaced = nullptr);

}  // namespace conv
