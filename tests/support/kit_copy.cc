// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/kit_copy.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <stdexcept>

#include "src/dos/ascii_case.h"
#include "src/dos/file.h"

namespace kit_test {
namespace {

namespace fs = std::filesystem;

// Builds a scratch kit out of the regular files in KIT_DIR, runs its programs in a small fixed
// environment and gathers what they did. The constructor makes the folders and fills the kit;
// run() then deletes the old command log, starts the program and parses the log written meanwhile.
// environment() hands the log's path to the child and run() reads the same path back, so logged
// runs of one KitCopy must not overlap.
constexpr char kLog[] = "command-lines.log";

// The scratch files the programs write beside themselves: left out of the
// copy, so that no test writes into the built kit through a link.
bool is_scratch(const std::string& given) {
  // Compared in upper case, so telso.sys matches too; the size test wants a character before
  // ".COM".
  const std::string name = dos::ascii_upper(given);
  return name == "TELSO.SYS" || name == "R.---" ||
         (name.size() > 4 && name.compare(name.size() - 4, 4, ".COM") == 0);
}

// A hard link where the file system allows it (a program finds its directory
// through the name it was started by), a copy otherwise.
bool link_or_copy(const fs::path& from, const fs::path& to, std::error_code& ec) {
  fs::create_hard_link(from, to, ec);
  // A successful copy clears ec, so the result speaks for the copy and not for the link that
  // failed.
  if (ec) fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  return !ec;
}

void copy_kit(const std::string& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  for (const fs::directory_entry& entry : fs::directory_iterator(KIT_DIR, ec)) {
    if (!entry.is_regular_file() || is_scratch(entry.path().filename().string())) continue;
    const fs::path target = fs::path(dir) / entry.path().filename();
    if (!link_or_copy(entry.path(), target, ec))
      throw std::runtime_error(target.string() + ": " + ec.message());
  }
  // When KIT_DIR cannot be opened the loop has no entries, and the iterator's error is still in ec
  // here.
  if (ec) throw std::runtime_error(std::string(KIT_DIR) + ": " + ec.message());
}

// An entry without "=" is its own name: find gives npos and substr takes the whole text.
std::string name_of(const std::string& entry) { return entry.substr(0, entry.find('=')); }

}  // namespace

std::vector<std::string> KitRunResult::lines() const {
  std::vector<std::string> texts;
  for (const LoggedLine& l : logged) texts.push_back(l.line);
  return texts;
}

KitCopy::KitCopy(CommandLines lines, const std::string& kit_name) : lines_(lines), kit_name_(kit_name) {
  if (root_.path().empty() || !root_.add_directory("docs") || !root_.add_directory("runs")) {
    throw std::runtime_error("cannot make the scratch folder of a kit copy");
  }
  copy_kit(dir());
}

std::string KitCopy::missing_programs(const std::vector<std::string>& names) const {
  std::string missing;
  for (const std::string& name : names) {
    if (!dos::file_exists(program(name))) missing += (missing.empty() ? "" : ", ") + name;
  }
  return missing.empty() ? missing : "not built yet: " + missing;
}

bool KitCopy::replace_program(const std::string& name, const std::string& path) const {
  std::error_code ec;
  // The old name may be a hard link to the built kit, and copying over it would write into that
  // file. Removing it first drops only this link.
  fs::remove(program(name), ec);
  return link_or_copy(path, program(name), ec);
}

bool KitCopy::add_file(std::string_view relative, std::string_view contents) const {
  return root_.add_file("docs/" + std::string(relative), contents);
}

bool KitCopy::add_directory(std::string_view relative) const {
  return root_.add_directory("docs/" + std::string(relative));
}

bool KitCopy::copy_tree(const std::string& from, std::string_view relative) const {
  std::error_code ec;
  // No overwrite option is given, so a file already there under docs/ makes the copy fail.
  fs::copy(from, fs::path(docs()) / relative, fs::copy_options::recursive, ec);
  return !ec;
}

bool KitCopy::read(std::string_view relative, std::string* contents) const {
  std::string error;
  return dos::read_file(docs() + "/" + std::string(relative), contents, &error);
}

std::vector<std::string> KitCopy::list() const {
  std::vector<std::string> names;
  std::error_code ec;
  // increment(ec) ends the walk on an error where ++ would throw; the names found so far are still
  // returned.
  for (auto it = fs::recursive_directory_iterator(docs(), ec); !ec && it != fs::end(it); it.increment(ec)) {
    std::string name = fs::relative(it->path(), docs()).generic_string();
    // is_directory() follows links, so a link to a folder needs the second test to stay without
    // the slash.
    if (it->is_directory() && !it->is_symlink()) name += "/";
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> KitCopy::environment(const std::vector<std::string>& more) const {
  std::vector<std::string> env;
  for (const char* keep : {"PATH", "HOME", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(keep)) env.push_back(std::string(keep) + "=" + value);
  }
  env.push_back("TMPDIR=" + runs());
  env.push_back("XDG_STATE_HOME=" + (root_ / "state"));
  // veskan's scratch folders and their lock: another test's run must not wait on them.
  env.push_back("XDG_CACHE_HOME=" + (root_ / "cache"));
  if (lines_ == CommandLines::logged) {
    const std::string log = root_ / kLog;
    env.insert(env.end(), {"COMSPEC=" LOGGING_COMSPEC, "KIT_TEST_LOG=" + log,
                           "KIT_TEST_INPUT=" + log + ".input", "KIT_TEST_COMMAND=" + program("COMMAND")});
  }
  for (const std::string& entry : more) {
    // env is searched as it grows, so a later entry also displaces an earlier one of `more`:
    // "A=1", "A=2" leaves A=2.
    std::erase_if(env, [&](const std::string& e) { return name_of(e) == name_of(entry); });
    env.push_back(entry);
  }
  return env;
}

KitRunResult KitCopy::run(const std::string& program_name, const std::vector<std::string>& args,
                          const std::string& cwd, const std::vector<std::string>& more) const {
  const std::string log = root_ / kLog;
  std::error_code ec;
  // The logging COMSPEC appends, so lines of an earlier run would otherwise show up in this one's
  // result.
  fs::remove(log, ec);
  fs::remove(log + ".input", ec);
  std::vector<std::string> argv{program(program_name)};
  argv.insert(argv.end(), args.begin(), args.end());
  RunOptions options;
  options.cwd = cwd.empty() ? root() : cwd;
  options.environment = environment(more);
  KitRunResult result;
  // Assigns the RunResult base alone; the log and the last input are filled in below.
  static_cast<RunResult&>(result) = run_program(argv, options);
  for (LoggedLine logged : parse_command_log(read_file(log))) {
    logged.line = with_scratch_as_s(logged.line);
    result.logged.push_back(std::move(logged));
  }
  result.last_input = read_bytes(log + ".input");
  return result;
}

std::string KitCopy::with_scratch_as_s(const std::string& text) const {
  // Exactly six letters or digits must stand before the slash: veskan-a1B2c3/x.adi under runs()
  // becomes S/x.adi.
  return std::regex_replace(text, std::regex(runs() + "/veskan-[A-Za-z0-9]{6}/"), "S/");
}

}  // namespace kit_test
