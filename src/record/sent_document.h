// SPDX-License-Identifier: GPL-3.0-or-later
// What FOLMA&TX tells TELSO of the add-ins it hands over, so that TELSO's
// rows in the record say which document each came from and which organiser
// got it: the document in the variable KIT_SENT_DOCUMENT, the organiser's name
// in VESKAN_ORGANISER (the name `veskan --organiser` takes; "default" when
// unset or empty).
#pragma once

#include <string>
#include <string_view>

#include "src/record/record.h"

namespace record {

inline constexpr char kSentDocumentVariable[] = "KIT_SENT_DOCUMENT";
inline constexpr char kOrganiserVariable[] = "VESKAN_ORGANISER";

// The document at host_path as it is now: its absolute path, size, time and
// the SHA-256 of its bytes. False with *error when it cannot be read.
bool describe_document(std::string_view host_path, Document* document, std::string* error);

// "SIZE MTIME SHA256 PATH", and back; an empty or malformed text gives false.
std::string encode_document(const Document& document);
bool decode_document(std::string_view text, Document* document);

// The organiser the environment names.
std::string organiser_from_environment();

}  // namespace record
