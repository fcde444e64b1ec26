// SPDX-License-Identifier: GPL-3.0-or-later
// EPUB books: the chapters of the spine, in its order, and the book's title.
#pragma once

#include <string>
#include <string_view>

#include "converters/document/document_text.h"
#include "converters/document/zip_archive.h"

namespace conv {

// The mimetype member an EPUB names itself by.
bool is_epub(const ZipArchive& archive);

// Each chapter of the spine that is an XHTML or HTML page becomes one page of
// the document (chapters marked non-linear, which a reader shows only when
// asked, are left out). A spine that names a chapter the archive lacks is a
// damaged book.
bool read_epub(const ZipArchive& archive, DocumentText* document, std::string* error);

// A manifest reference (relative to the package document's folder,
// percent-encoded, perhaps with a fragment) as the member name it points to;
// empty when it leaves the archive.
std::string epub_member_name(std::string_view package_path, std::string_view href);

}  // namespace conv
