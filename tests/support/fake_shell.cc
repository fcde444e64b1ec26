// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/fake_shell.h"

#include <filesystem>

#include "tests/support/test_files.h"

namespace creators {

// Carries out a command line with std::filesystem calls instead of a shell. The line is recorded
// first, even when nothing here knows it, then split into words and matched on its first word, or
// on a third word beginning with "<". The result is 0 when the file operation succeeded and 1
// otherwise.
int FakeShell::run(std::string_view line, std::span<const std::string>) {
  lines.emplace_back(line);
  // Words split at blanks outside double quotes, the quotes removed.
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, in_word = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      // A quote alone starts a word, so "" counts as an empty word.
      in_word = true;
    } else if (c == ' ' && !quoted) {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (in_word) words.push_back(word);
  namespace fs = std::filesystem;
  std::error_code ec;
  if (words.size() >= 3 && words[0] == "COPY") {
    return fs::copy_file(words[1], words[2], fs::copy_options::overwrite_existing, ec) ? 0 : 1;
  }
  if (words.size() >= 2 && words[0] == "DEL") return fs::remove(words[1], ec) ? 0 : 1;
  if (words.size() >= 3 && words[0] == "REN") {
    fs::rename(words[1], fs::path(words[1]).parent_path() / words[2], ec);
    return ec ? 1 : 0;
  }
  if (words.size() >= 3 && words[2].starts_with("<")) {
    // Read before the packer_works check, so the answers can be looked at after a failed run too.
    answers = kit_test::read_file(words[2].substr(1));
    if (!packer_works) return 1;
    return fs::copy_file(words[1], words[1] + ".adi", fs::copy_options::overwrite_existing, ec) ? 0 : 1;
  }
  return 1;
}

}  // namespace creators
