// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/common/document_title.h"

#include "src/dos/ascii_case.h"

namespace common {

// Joins and splits the record that ties a file to its document. The split is at the first line
// feed, so the document may hold one but the file may not.
std::string encode_document_title(std::string_view file, std::string_view document) {
  std::string value(file);
  value += '\n';
  value += document;
  return value;
}

std::optional<std::string> document_for(const char* record, std::string_view file) {
  if (record == nullptr) return std::nullopt;
  const std::string_view value(record);
  const std::size_t end = value.find('\n');
  // Refuses a record without a line feed and one with nothing after it: for "A\n", end is 1 and
  // end + 1 equals the size, 2.
  if (end == std::string_view::npos || end + 1 == value.size()) return std::nullopt;
  if (!dos::same_ignoring_case(value.substr(0, end), file)) return std::nullopt;
  return std::string(value.substr(end + 1));
}

}  // namespace common
