// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/test_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kit_test {

// Reads and writes whole files in binary mode, so bytes pass unchanged. A file that cannot be
// opened reads the same as an empty one.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

Bytes read_bytes(const std::string& path) {
  const std::string bytes = read_file(path);
  return Bytes(bytes.begin(), bytes.end());
}

void write_file(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open ends here too, as the stream is then already in its failed state and write does
  // nothing.
  if (!out) throw std::runtime_error("cannot write " + path);
}

void write_file(const std::string& path, const Bytes& bytes) {
  write_file(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool exists(const std::string& path) { return std::filesystem::exists(path); }

}  // namespace kit_test
