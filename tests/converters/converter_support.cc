#include "converter_support.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace conv_test {

std::string kit_program(const std::string& name) { return std::string(KIT_DIR) + "/" + name; }

std::vector<std::string> corpus_files(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(std::string(KIT_CORPUS_DIR) + "/" + folder))
    if (e.is_regular_file()) files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

std::string checksum(const std::string& bytes) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

}  // namespace conv_test
