// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/dos/spelling_record.h"

#include "src/dos/ascii_case.h"
#include "src/dos/path.h"

namespace dos {
namespace {

// Records paths as they were spelt, one per line, and uses the record to undo upper-casing at the
// start of a path. The caller carries the record from add_spelling to restore_spelling, which
// compares both sides with "/" as separator.
std::string slashes(std::string_view path) {
  std::string s(path);
  for (char& c : s) {
    if (c == '\\') c = '/';
  }
  return s;
}

}  // namespace

std::string add_spelling(std::string_view record, std::string_view path) {
  std::string out(record);
  // A newline inside a path would be read back as two entries.
  if (path.empty() || path.find('\n') != std::string_view::npos) return out;
  if (!out.empty()) out += '\n';
  out += path;
  return out;
}

std::string restore_spelling(std::string_view dos_path, std::string_view record) {
  const std::string path = slashes(dos_path);
  std::string best;
  std::size_t best_length = 0;
  while (!record.empty()) {
    const std::size_t end = record.find('\n');
    const std::string spelt = slashes(record.substr(0, end));
    record.remove_prefix(end == std::string_view::npos ? record.size() : end + 1);
    std::string_view upper_form = spelt;
    while (upper_form.size() > 1 && upper_form.back() == '/') upper_form.remove_suffix(1);
    const std::string upper = ascii_upper(upper_form);
    // An equal length does not replace the best, so of two spellings with the same upper-cased
    // form the earlier one wins.
    if (upper.empty() || upper.size() <= best_length || path.size() < upper.size() ||
        path.compare(0, upper.size(), upper) != 0) {
      continue;
    }
    // "DOCS" must not match "DOCSX"; a recorded "/" already ends in its separator.
    const bool whole = path.size() == upper.size() || path[upper.size()] == '/' || upper.back() == '/';
    if (!whole) continue;
    best = spelt.substr(0, upper.size());
    best_length = upper.size();
  }
  if (best_length == 0) return path;
  return best + path.substr(best_length);
}

}  // namespace dos
