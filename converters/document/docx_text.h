// SPDX-License-Identifier: GPL-3.0-or-later
// Word documents (DOCX, Office Open XML): the main part's paragraphs, lists and
// tables, and the title of the core properties.
#pragma once

#include <string>

#include "converters/document/document_text.h"
#include "converters/document/zip_archive.h"

namespace conv {

// Whether the archive holds a word-processing main part.
bool is_docx(const ZipArchive& archive);

bool read_docx(const ZipArchive& archive, DocumentText* document, std::string* error);

}  // namespace conv
