#include "batch/system_host.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "batch/walk_chain.h"
#include "common/argument_expansion.h"
#include "common/command_runner.h"
#include "common/word.h"
#include "dos/file.h"

namespace batch {
namespace {

// Sets an environment variable for the life of the object, then puts back what
// was there before.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

std::string directory_or_current(std::string_view dir) {
  return dir.empty() ? "." : std::string(dir);
}

}  // namespace

int SystemHost::run(std::string_view line) { return processor_.run(line); }

int SystemHost::run_descent(std::string_view line, const std::vector<std::string>& chain) {
  const ScopedVariable walk(kWalkVariable, format_walk_chain(chain));
  return processor_.run(line);
}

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
  return dos::file_exists(dos_path) || dos::is_directory(dos_path);
}

bool SystemHost::same_directory(std::string_view a, std::string_view b) {
  return dos::same_file(directory_or_current(a), directory_or_current(b));
}

}  // namespace batch
