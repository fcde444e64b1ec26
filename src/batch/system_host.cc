#include "batch/system_host.h"

#include <string>

#include "common/argument_expansion.h"
#include "common/word.h"
#include "dos/file.h"

namespace batch {
namespace {

std::string directory_or_current(std::string_view dir) {
  return dir.empty() ? "." : std::string(dir);
}

}  // namespace

bool SystemHost::any_match(std::string_view dir, std::string_view pattern) {
  // The directory stands for itself; only the pattern's wildcards are live.
  common::Word word;
  word.text = std::string(dir) + std::string(pattern);
  word.quoted.assign(dir.size(), true);
  word.quoted.resize(word.text.size(), false);
  common::HostDirectoryLister lister;
  const std::vector<std::string> found = common::expand_words({word}, lister);
  return !(found.size() == 1 && found[0] == word.text && !dos::file_exists(word.text));
}

bool SystemHost::in_use(std::string_view dos_path) {
  // A dangling link counts: a file made under its name would land where it leads.
  return dos::anything_at(dos_path);
}

bool SystemHost::same_directory(std::string_view a, std::string_view b) {
  return dos::same_file(directory_or_current(a), directory_or_current(b));
}

}  // namespace batch
