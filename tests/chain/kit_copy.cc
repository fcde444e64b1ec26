/*
 * Fills a test's directory from KIT_DIR one regular file at a time, stopping at the first that can
 * be neither linked nor copied.
 */
#include "kit_copy.h"

#include <filesystem>

namespace chain_e2e {

namespace fs = std::filesystem;

bool make_kit(const std::string& dir, std::string* error) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  for (const fs::directory_entry& entry : fs::directory_iterator(KIT_DIR, ec)) {
    if (!entry.is_regular_file() || entry.path().filename() == "TELSO.SYS") continue;
    const fs::path target = fs::path(dir) / entry.path().filename();
    fs::create_hard_link(entry.path(), target, ec);
    // A copy that succeeds clears the error left by the failed link, so the check below sees just
    // the copy's result.
    if (ec) fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      *error = target.string() + ": " + ec.message();
      return false;
    }
  }
  if (ec) *error = std::string(KIT_DIR) + ": " + ec.message();
  return !ec;
}

}  // namespace chain_e2e
