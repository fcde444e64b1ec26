// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: HTOX's path, code detection, libxml2's parser and wrapping.
#include <cstdint>
#include <string>

#include "converters/text/html_to_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text, error;
  conv::html_to_text({reinterpret_cast<const char*>(data), size}, 2 + size % 60, &text, &error);
  return 0;
}
