// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/batch/temporary_names.h"

#include "src/batch/path_pieces.h"
#include "src/dos/ascii_case.h"

namespace batch {
namespace {

// The extension with its tail replaced by the number k, keeping its length where
// it can: (".TMP", 1) gives ".TM1", (".TMP", 10) ".T10", (".TMP", 100) ".100".
std::string numbered(std::string_view extension, unsigned long k) {
  // The dot does not count as part of the body. An empty extension has no position 1, and substr
  // would throw for it, so it starts at 0.
  const std::string_view body = extension.substr(extension.empty() ? 0 : 1);
  const std::string digits = std::to_string(k);
  // The sizes are unsigned: without the comparison, a number longer than the body would wrap round
  // to a huge count instead of keeping nothing.
  const std::size_t keep = body.size() > digits.size() ? body.size() - digits.size() : 0;
  std::string result(".");
  result.append(body.substr(0, keep));
  result.append(digits);
  return result;
}

std::string joined(std::string_view a, std::string_view b) {
  std::string result(a);
  result.append(b);
  return result;
}

}  // namespace

// The name is folded as reserve folds it, so letter case does not tell two names apart. The text
// of the directories is compared first, and same_directory is asked only when the spellings
// differ.
bool TemporaryNames::is_free(std::string_view dir, std::string_view name) {
  const std::string folded = dos::ascii_upper(name);
  for (const Reserved& r : reserved_) {
    if (r.name == folded && (r.dir == dir || files_->same_directory(r.dir, dir))) return false;
  }
  return !files_->in_use(joined(dir, name));
}

// The name goes into reserved_ alone: it can no longer be chosen, but it does not appear among the
// temporaries.
void TemporaryNames::reserve(std::string_view dir, std::string_view name) {
  reserved_.push_back({std::string(dir), dos::ascii_upper(name)});
}

// The path is kept here in the spelling given, not folded, because it names the file itself.
void TemporaryNames::reserve_made(std::string_view dir, std::string_view name) {
  reserve(dir, name);
  temporaries_.push_back(joined(dir, name));
}

// Each try numbers the extension as it was given, not the last candidate, so ".TM9" is followed by
// ".T10". The choice is reserved before it is returned, and the same call made again gives the
// next name.
std::string TemporaryNames::free_extension(std::string_view dir, std::string_view base,
                                           std::string_view extension) {
  std::string candidate(extension);
  for (unsigned long k = 1; !is_free(dir, joined(base, candidate)); ++k) {
    candidate = numbered(extension, k);
  }
  reserve_made(dir, joined(base, candidate));
  return candidate;
}

// A number counts only when it is free with each of the extensions. Nothing is reserved until
// then, so a number that fails for one extension leaves no reservation behind.
std::string TemporaryNames::numbered_base(std::string_view dir, std::string_view base,
                                          std::initializer_list<std::string_view> extensions) {
  auto all_free = [&](const std::string& b) {
    for (std::string_view e : extensions) {
      if (!is_free(dir, joined(b, e))) return false;
    }
    return true;
  };
  std::string candidate;
  unsigned long k = 0;
  do {
    candidate = joined(base, "~");
    candidate.append(std::to_string(++k));
  } while (!all_free(candidate));
  for (std::string_view e : extensions) reserve_made(dir, joined(candidate, e));
  return candidate;
}

}  // namespace batch
