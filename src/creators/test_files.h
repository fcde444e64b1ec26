// Files for tests: whole-file reads and writes, beside the host layer's scratch
// directories.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dos/scratch_directory.h"

namespace creators::testing {

using Bytes = std::vector<std::uint8_t>;

void write_file(const std::string& path, const Bytes& bytes);
void write_file(const std::string& path, const std::string& text);
Bytes read_file(const std::string& path);
bool exists(const std::string& path);

}  // namespace creators::testing
