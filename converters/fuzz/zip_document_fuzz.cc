// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: DOCTOX's path for DOCX, ODT and EPUB, libzip, libxml2's XML
// and HTML parsers and the layout.
#include <cstdint>
#include <string>

#include "converters/document/document_layout.h"
#include "converters/document/document_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  conv::DocumentText document;
  std::string text, error;
  if (!conv::read_document({reinterpret_cast<const char*>(data), size}, &document, &error)) return 0;
  conv::document_to_text(document, "FUZZ.DOC", 48, &text, &error);
  return 0;
}
