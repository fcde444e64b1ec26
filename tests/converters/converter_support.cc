// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/converters/converter_support.h"

#include <cstdint>
#include <cstdio>

namespace conv_test {

// Joins program names to the build's KIT_DIR and reduces bytes to a fixed-width checksum.
std::string kit_program(const std::string& name) { return std::string(KIT_DIR) + "/" + name; }

std::string checksum(const std::string& bytes) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (const char c : bytes) {
    // Without the cast, bytes from 0x80 up could sign-extend and flip the high bits.
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

}  // namespace conv_test
