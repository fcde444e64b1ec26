#include "tests/support/kit_copy.h"

#include <filesystem>

#include "src/dos/ascii_case.h"

namespace kit_test {
namespace {

namespace fs = std::filesystem;

bool is_scratch(const std::string& given) {
  const std::string name = dos::ascii_upper(given);
  return name == "TELSO.SYS" || name == "R.---" ||
         (name.size() > 4 && name.compare(name.size() - 4, 4, ".COM") == 0);
}

}  // namespace

bool copy_kit(const std::string& dir, std::string* error) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  for (const fs::directory_entry& entry : fs::directory_iterator(KIT_DIR, ec)) {
    if (!entry.is_regular_file() || is_scratch(entry.path().filename().string())) continue;
    const fs::path target = fs::path(dir) / entry.path().filename();
    fs::create_hard_link(entry.path(), target, ec);
    if (ec) fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      *error = target.string() + ": " + ec.message();
      return false;
    }
  }
  if (ec) *error = std::string(KIT_DIR) + ": " + ec.message();
  return !ec;
}

}  // namespace kit_test
