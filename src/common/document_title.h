// SPDX-License-Identifier: GPL-3.0-or-later
// How a batch builder tells DOCPAK which document a copy stands for. A recipe
// hands DOCPAK a copy of a document under its short name (or the document in
// Shift-JIS); without an option DOCPAK titles the add-ins after the file it is
// given, and the copy's name is not what the user knows. The builder leaves
// this record in the environment of the recipe's lines: the file DOCPAK will
// be given and the document it stands for. DOCPAK takes the document's name
// for the title only when its own file is the one the record names, so a record
// that reaches another program, or a DOCPAK given another file, changes nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace common {

inline constexpr char kDocumentTitleVariable[] = "KIT_DOCUMENT_TITLE";

// The record's value: the file, a line feed, the document.
std::string encode_document_title(std::string_view file, std::string_view document);

// The document that `file` stands for, when the record (the variable's value,
// or null) names that file (compared case-blind, as DOS names are).
std::optional<std::string> document_for(const char* record, std::string_view file);

}  // namespace common
