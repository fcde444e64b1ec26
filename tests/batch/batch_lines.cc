// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/batch/batch_lines.h"

#include <map>
#include <utility>

#include "src/dos/ascii_case.h"

namespace batch_test {

std::string kit_piece(const kit_test::KitCopy& tree) { return dos::ascii_upper(tree.dir() + "/"); }
// A descent's pattern joins the folder and its files with a backslash, so this piece ends in one
// where given_piece ends in a slash.
std::string walked_piece(const kit_test::KitCopy& tree) { return dos::ascii_upper(tree.docs() + "\\"); }
std::string given_piece(const kit_test::KitCopy& tree) { return dos::ascii_upper(tree.docs() + "/"); }

std::string fill(std::string text, const kit_test::KitCopy& tree) {
  const std::pair<std::string, std::string> pieces[] = {
      {"{P}", kit_piece(tree)}, {"{D}", walked_piece(tree)}, {"{G}", given_piece(tree)}};
  for (const auto& [key, value] : pieces) {
    // Each search starts again at the front, so a path that itself held the key would keep this
    // loop from ending.
    for (std::size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, key.size(), value);
  }
  return text;
}

std::vector<std::string> fill(const std::vector<std::string>& lines, const kit_test::KitCopy& tree) {
  std::vector<std::string> filled;
  for (const std::string& l : lines) filled.push_back(fill(l, tree));
  return filled;
}

std::vector<std::string> builder_lines(const kit_test::KitRunResult& run, const std::string& kit_piece) {
  std::map<std::string, bool> descent;  // id -> the line started a batch builder
  std::vector<std::string> lines;
  for (const kit_test::LoggedLine& l : run.logged) {
    // Matching only the start of the name takes in FOLMA&TX as well.
    const bool is_descent = l.line.rfind(kit_piece + "FOLMA", 0) == 0;
    descent[l.id] = is_descent;
    // A parent must be logged before its children: an id not seen yet counts as no descent, and
    // its line is dropped, as are those that TELSO runs.
    if (l.parent.empty() || descent[l.parent]) lines.push_back(l.line);
  }
  return lines;
}

}  // namespace batch_test
