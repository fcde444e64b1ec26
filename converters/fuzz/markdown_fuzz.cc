// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: DOCTOX's Markdown path, code detection, cmark's parser,
// the layout and wrapping.
#include <cstdint>
#include <string>

#include "converters/document/document_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text, error;
  conv::markdown_to_text({reinterpret_cast<const char*>(data), size}, "NOTE.MD", 2 + size % 60, &text,
                         &error);
  return 0;
}
