// SPDX-License-Identifier: GPL-3.0-or-later
// OpenDocument texts (ODT): the body's paragraphs, headings, lists and tables,
// and the title of the document's metadata.
#pragma once

#include <string>

#include "converters/document/document_text.h"
#include "converters/document/zip_archive.h"

namespace conv {

// The mimetype member an OpenDocument text (or text template) names itself by.
bool is_odt(const ZipArchive& archive);

bool read_odt(const ZipArchive& archive, DocumentText* document, std::string* error);

}  // namespace conv
