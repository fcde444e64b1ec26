// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/document/document_text.h"

#include "converters/document/docx_text.h"
#include "converters/document/epub_text.h"
#include "converters/document/odt_text.h"
#include "converters/document/pdf_text.h"
#include "converters/document/zip_archive.h"

namespace conv {

void add_page(DocumentText* document, std::string page) {
  // The index is taken before the page is pushed, so the first page gets 0.
  document->reading_order.push_back(document->pages.size());
  document->pages.push_back(std::move(page));
}

std::string too_much_text(std::size_t limit) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  // 256 << 20 gives "256 MiB"; 5000 is no whole number of MiB and gives "5000 bytes".
  const std::string amount =
      limit % kMiB == 0 ? std::to_string(limit / kMiB) + " MiB" : std::to_string(limit) + " bytes";
  return "more than " + amount + " of text, the most one document may hold";
}

bool read_document(std::string_view file, DocumentText* document, std::string* error, std::size_t max_text) {
  *document = DocumentText();
  constexpr const char* kOther = "not a PDF, DOCX, ODT or EPUB file";
  if (looks_like_pdf(file)) return read_pdf(file, document, error, max_text);
  if (!looks_like_zip(file)) {
    *error = kOther;
    return false;
  }
  // The zip kinds are bounded through the archive, so their readers take no limit of their own.
  ZipArchive archive(max_text);
  if (!archive.open(file, error)) return false;
  bool ok;
  // The first match decides. DOCX is asked last, since is_docx only looks whether the main part is
  // there.
  if (is_epub(archive)) {
    ok = read_epub(archive, document, error);
  } else if (is_odt(archive)) {
    ok = read_odt(archive, document, error);
  } else if (is_docx(archive)) {
    ok = read_docx(archive, document, error);
  } else {
    *error = std::string("zip archive, ") + kOther;
    ok = false;
  }
  // Drops whatever a reader had added before it failed.
  if (!ok) *document = DocumentText();
  return ok;
}

}  // namespace conv
