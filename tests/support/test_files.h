// Whole-file reads and writes for tests.
#pragma once

#include <string>
#include <string_view>

namespace kit_test {

// The file's bytes; empty when it cannot be read.
std::string read_file(const std::string& path);
void write_file(const std::string& path, std::string_view bytes);
bool exists(const std::string& path);

}  // namespace kit_test
