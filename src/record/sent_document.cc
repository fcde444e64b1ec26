// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/record/sent_document.h"

#include <cstdlib>
#include <sstream>

#include "src/dos/host_files.h"
#include "src/record/sha256.h"

namespace record {

// Takes a document's path, size, time and checksum, and turns them into one line of text and back,
// so that one program can hand them to another. The path is made absolute first because
// decode_document refuses a relative one. The add-in count is not part of the text.
bool describe_document(std::string_view host_path, Document* document, std::string* error) {
  document->path = dos::absolute_host_path(host_path);
  return dos::file_size_and_mtime(document->path, &document->size, &document->mtime_ns, error) &&
         file_sha256(document->path, &document->sha256, error);
}

std::string encode_document(const Document& document) {
  return std::to_string(document.size) + " " + std::to_string(document.mtime_ns) + " " + document.sha256 +
         " " + document.path;
}

bool decode_document(std::string_view text, Document* document) {
  std::istringstream fields{std::string(text)};
  Document d;
  if (!(fields >> d.size >> d.mtime_ns >> d.sha256) || d.sha256.size() != 64 || fields.get() != ' ') {
    return false;
  }
  // The path comes last and is read to the end of the line, so "/docs/my memo.txt" keeps its
  // space.
  std::getline(fields, d.path);
  if (d.path.empty() || d.path.front() != '/') return false;
  *document = std::move(d);
  return true;
}

std::string organiser_from_environment() {
  const char* name = std::getenv(kOrganiserVariable);
  return name != nullptr && *name != '\0' ? std::string(name) : std::string(kDefaultOrganiser);
}

}  // namespace record
