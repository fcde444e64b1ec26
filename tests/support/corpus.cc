// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/corpus.h"

#include <algorithm>
#include <filesystem>

namespace kit_test {

// Names files under KIT_CORPUS_DIR, fixed at compile time; corpus_files throws if its folder
// cannot be opened, so corpus_missing is asked first.
std::string corpus_path(const std::string& relative) { return std::string(KIT_CORPUS_DIR) + "/" + relative; }

std::vector<std::string> corpus_files(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(corpus_path(folder)))
    if (e.is_regular_file()) files.push_back(e.path().string());
  // Directory iteration has no set order.
  std::sort(files.begin(), files.end());
  return files;
}

std::string corpus_missing() {
  std::error_code error;
  // The error code makes a failed lookup return false, not throw.
  if (std::filesystem::is_directory(KIT_CORPUS_DIR, error)) return "";
  return "no corpus at " KIT_CORPUS_DIR " (set KIT_CORPUS_DIR to the folder of real-world files)";
}

}  // namespace kit_test
