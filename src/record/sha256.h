// SPDX-License-Identifier: GPL-3.0-or-later
// SHA-256 checksums, in lower-case hexadecimal: what the record knows an
// add-in and a document by, whatever their names.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <nettle/sha2.h>

namespace record {

// A checksum built up piece by piece.
class Sha256 {
 public:
  Sha256();
  void add(std::span<const std::uint8_t> bytes);
  void add(std::string_view bytes);
  // The 64 hexadecimal digits of what was added; the sum starts again after.
  std::string hex();

 private:
  sha256_ctx context_;
};

std::string sha256_hex(std::span<const std::uint8_t> bytes);
std::string sha256_hex(std::string_view bytes);

// The checksum of a file's bytes, read in pieces (host path, no case-blind
// lookup). False with *error ("FILE: reason") when it cannot be read.
bool file_sha256(std::string_view host_path, std::string* hex, std::string* error);

}  // namespace record
