// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/launcher/sent_record.h"

#include <cstdlib>
#include <vector>

#include "src/addin/addin_format.h"
#include "src/dos/file.h"
#include "src/dos/path.h"
#include "src/record/sent_document.h"
#include "src/record/sha256.h"
#include "converters/text/sjis_text.h"

namespace launcher {

// Turns a confirmed upload into a row of the sent record. open reads the environment once and
// keeps organiser, document, port and program; add copies them into each row beside the file's
// hash, size and title. So open has to succeed before add is called.
bool SentRecord::open(std::string* error) {
  organiser_ = record::organiser_from_environment();
  const char* document = std::getenv(record::kSentDocumentVariable);
  program_ = document != nullptr ? "FOLMA&TX" : "TELSO";
  // Cleared after a failed decode too, so that no part of it reaches a row; program_ stays as
  // chosen above.
  if (document == nullptr || !record::decode_document(document, &document_)) document_ = {};
  const char* port = std::getenv("KOMDRV_PORT");
  // A variable that is set but empty counts as unset.
  port_ = port != nullptr && *port != '\0' ? port : "aux";
  return record_.open_default(error);
}

bool SentRecord::add(std::string_view file, std::string* error) {
  std::vector<std::uint8_t> bytes;
  std::string unread;
  if (!dos::read_file(file, &bytes, &unread)) return true;
  record::Row row;
  row.organiser = organiser_;
  row.addin_sha256 = record::sha256_hex(bytes);
  row.addin_size = static_cast<std::int64_t>(bytes.size());
  // Anything may be sent; a file that is no add-in goes by its name.
  addin::AddIn addin;
  std::string not_an_addin;
  // Only title and viewer depend on this check; hash and size are taken from the bytes either way.
  if (addin::verify_addin(bytes, &addin, &not_an_addin)) {
    row.title = conv::sjis_to_utf8(addin.title);
    row.viewer = addin.viewer;
  } else {
    row.title = std::string(file.substr(dos::directory_part_length(file)));
  }
  row.document = document_;
  row.port = port_;
  row.program = program_;
  return record_.add_row(&row, error);
}

}  // namespace launcher
