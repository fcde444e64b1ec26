/*
 * Picks a reader by the form of the file's bytes and, for a zip, by what the archive holds, then
 * lets it fill the document. The three zip kinds share one opened archive.
 */
#include "converters/document/document_text.h"

#include "converters/document/docx_text.h"
#include "converters/document/epub_text.h"
#include "converters/document/odt_text.h"
#include "converters/document/pdf_text.h"
#include "converters/document/zip_archive.h"

namespace conv {

bool read_document(std::string_view file, DocumentText* document, std::string* error) {
  *document = DocumentText();
  constexpr const char* kOther = "not a PDF, DOCX, ODT or EPUB file";
  if (looks_like_pdf(file)) return read_pdf(file, document, error);
  if (!looks_like_zip(file)) {
    *error = kOther;
    return false;
  }
  ZipArchive archive;
  if (!archive.open(file, error)) return false;
  bool ok;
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
  // A reader may have stored a title or some chapters before it failed, as read_epub does when a
  // later chapter is missing, so what it left is dropped.
  if (!ok) *document = DocumentText();
  return ok;
}

}  // namespace conv
