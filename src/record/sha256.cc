// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/record/sha256.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "src/dos/file.h"

namespace record {

// Wraps nettle's SHA-256 context so that bytes can be added in pieces and read out as text. The
// sha256_hex functions do this in one go for bytes in memory, and file_sha256 feeds a file through
// in blocks, so its memory use does not grow with the file.
Sha256::Sha256() { sha256_init(&context_); }

void Sha256::add(std::span<const std::uint8_t> bytes) {
  sha256_update(&context_, bytes.size(), bytes.data());
}

void Sha256::add(std::string_view bytes) {
  sha256_update(&context_, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
}

std::string Sha256::hex() {
  std::uint8_t digest[SHA256_DIGEST_SIZE];
  // Nettle also resets the context here, which is what lets the object be used for a new sum.
  sha256_digest(&context_, sizeof digest, digest);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(2 * sizeof digest);
  for (std::uint8_t byte : digest) {
    // High half first: 0xba gives "b", then "a".
    out += kDigits[byte >> 4];
    out += kDigits[byte & 15];
  }
  return out;
}

std::string sha256_hex(std::span<const std::uint8_t> bytes) {
  Sha256 sum;
  sum.add(bytes);
  return sum.hex();
}

std::string sha256_hex(std::string_view bytes) {
  Sha256 sum;
  sum.add(bytes);
  return sum.hex();
}

bool file_sha256(std::string_view host_path, std::string* hex, std::string* error) {
  // "./" keeps the name from being taken case-blind or as a device.
  const std::string path =
      !host_path.empty() && host_path[0] == '/' ? std::string(host_path) : "./" + std::string(host_path);
  dos::File file;
  if (!dos::open_file(path, dos::OpenMode::read, &file, error)) return false;
  Sha256 sum;
  std::vector<std::uint8_t> buffer(1 << 16);
  for (;;) {
    const std::ptrdiff_t n = file.read(buffer.data(), buffer.size());
    if (n < 0) {
      *error = std::string(host_path) + ": " + std::strerror(errno);
      return false;
    }
    if (n == 0) break;
    // Only the n bytes just read count; a short read leaves older bytes behind them in the buffer.
    sum.add(std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(n)));
  }
  *hex = sum.hex();
  return true;
}

}  // namespace record
