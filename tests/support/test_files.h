// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-file reads and writes for tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kit_test {

using Bytes = std::vector<std::uint8_t>;

// The file's bytes; empty when it cannot be read.
std::string read_file(const std::string& path);
Bytes read_bytes(const std::string& path);
// Throws when the file cannot be written: a fixture that is not there must
// fail the test, not let it pass on something else.
void write_file(const std::string& path, std::string_view bytes);
void write_file(const std::string& path, const Bytes& bytes);
bool exists(const std::string& path);

}  // namespace kit_test
