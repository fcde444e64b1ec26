// SPDX-License-Identifier: GPL-3.0-or-later
// PDF documents through poppler: the text of every page in reading order, and
// the title of the document's information dictionary.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "converters/document/document_text.h"

namespace conv {

// Whether the bytes hold a PDF header ("%PDF-") within their first 1024 bytes,
// where readers look for it.
bool looks_like_pdf(std::string_view file);

// Each page's lines in reading order (poppler's layout that follows columns
// rather than the page's blank space), one line of text each; pages are set
// apart as paragraphs. An encrypted file is refused, as are files poppler
// cannot open or that hold no page, and so is one whose text passes max_text
// bytes.
bool read_pdf(std::string_view file, DocumentText* document, std::string* error,
              std::size_t max_text = kMaxDocumentTextBytes);

}  // namespace conv
