/*
 * Builds a private folder for one end-to-end test, runs programs of the kit in it and collects
 * their exit status, standard error and logged command lines. The constructor prepares the folder
 * and leaves the first obstacle as text in the problem string, so a test looks at that before it
 * adds documents or starts a program. The file helpers work below the documents folder, while runs
 * start from the scratch root or a folder under it. A finished run can then be filtered down to
 * the lines that the batch builders issued themselves.
 */
#include "tests/batch/kit_tree.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "src/dos/ascii_case.h"
#include "src/dos/file.h"
#include "tests/support/command_log.h"
#include "tests/support/kit_copy.h"
#include "tests/support/run_program.h"

namespace batch_test {
namespace {

namespace fs = std::filesystem;

// The logging COMSPEC's name inside the kit copy.
constexpr char kLogger[] = "LOGCMD";

// A hard link cannot cross file systems or replace an existing name, so any failure to link falls
// back to a full copy.
bool link_or_copy(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::create_hard_link(from, to, ec);
  if (!ec) return true;
  return fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
}

}  // namespace

KitTree::KitTree() {
  if (scratch_.path().empty() || !scratch_.add_directory("kit") || !scratch_.add_directory("docs")) {
    problem_ = "cannot make a scratch directory";
    return;
  }
  std::string error;
  if (!kit_test::copy_kit(kit(), &error)) {
    problem_ = "cannot copy the kit: " + error;
    return;
  }
  if (!link_or_copy(BATCH_LOG_COMSPEC, fs::path(kit()) / kLogger)) problem_ = "no logging COMSPEC";
}

bool KitTree::has_programs(const std::vector<std::string>& names) {
  std::string missing;
  for (const std::string& name : names) {
    if (!dos::file_exists(kit() + "/" + name)) missing += (missing.empty() ? "" : ", ") + name;
  }
  // An earlier problem keeps its text, and the result is then false even if every program is
  // present.
  if (!missing.empty() && problem_.empty()) problem_ = "not built yet: " + missing;
  return problem_.empty();
}

bool KitTree::use_stand_in_telso() {
  std::error_code ec;
  // The old name must go first: with it in place the link would fail, and the fallback copy would
  // write into the file that the kit's hard link shares.
  fs::remove(fs::path(kit()) / "TELSO", ec);
  return link_or_copy(BATCH_STAND_IN_TELSO, fs::path(kit()) / "TELSO");
}

std::string KitTree::kit_piece() const { return dos::ascii_upper(kit() + "/"); }
std::string KitTree::walked_piece() const { return dos::ascii_upper(docs() + "\\"); }
std::string KitTree::given_piece() const { return dos::ascii_upper(docs() + "/"); }

bool KitTree::add_file(std::string_view relative, std::string_view contents) const {
  return scratch_.add_file("docs/" + std::string(relative), contents);
}

bool KitTree::add_directory(std::string_view relative) const {
  return scratch_.add_directory("docs/" + std::string(relative));
}

bool KitTree::copy_tree(const std::string& from, std::string_view relative) const {
  std::error_code ec;
  // Without an overwrite option, a file already present at the target makes the copy fail.
  fs::copy(from, fs::path(docs()) / relative, fs::copy_options::recursive, ec);
  return !ec;
}

bool KitTree::read(std::string_view relative, std::string* contents) const {
  std::string error;
  return dos::read_file(docs() + "/" + std::string(relative), contents, &error);
}

std::vector<std::string> KitTree::list() const {
  std::vector<std::string> names;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(docs(), ec); !ec && it != fs::end(it); it.increment(ec)) {
    std::string name = fs::relative(it->path(), docs()).generic_string();
    // The slash is added before sorting, so A.TXT comes before the folder A/, as "." is lower than
    // "/".
    if (it->is_directory() && !it->is_symlink()) name += "/";
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

KitRun KitTree::run(const std::string& program, const std::vector<std::string>& arguments,
                    const std::vector<std::string>& environment) const {
  return run_in("", program, arguments, environment);
}

KitRun KitTree::run_in(const std::string& relative, const std::string& program,
                       const std::vector<std::string>& arguments,
                       const std::vector<std::string>& environment) const {
  const std::string log = scratch_ / "log";
  std::vector<std::string> args{kit() + "/" + program};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<std::string> env{"COMSPEC=" + kit() + "/" + kLogger, "KIT_TEST_LOG=" + log,
                               "KIT_TEST_COMMAND=" + kit() + "/COMMAND"};
  for (const char* keep : {"PATH", "HOME", "TMPDIR", "ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
    if (const char* value = std::getenv(keep)) env.push_back(std::string(keep) + "=" + value);
  }
  env.insert(env.end(), environment.begin(), environment.end());

  kit_test::RunOptions options;
  options.cwd = relative.empty() ? root() : root() + "/" + relative;
  options.environment = env;
  const kit_test::RunResult outcome = kit_test::run_program(args, options);
  KitRun result;
  result.status = outcome.status;
  result.err = outcome.err;
  std::string text, error;
  // If the log cannot be read, the lines stay empty and the run is still returned.
  if (dos::read_file(log, &text, &error)) result.lines = kit_test::parse_command_log(text);
  return result;
}

std::vector<std::string> builder_lines(const KitRun& run, const std::string& kit_piece) {
  std::map<std::string, bool> descent;  // id -> the line started a batch builder
  std::vector<std::string> lines;
  for (const LoggedLine& l : run.lines) {
    const bool is_descent = l.line.rfind(kit_piece + "FOLMA", 0) == 0;
    // Recorded before the parent test, and relied on by later entries, so a parent must precede
    // its children in the log. If entry 12 starts with the kit piece and FOLMA, lines with parent
    // 12 are kept; if 13 is a DOCPAK line, those with parent 13 are dropped. An unknown parent
    // counts as false.
    descent[l.id] = is_descent;
    if (l.parent.empty() || descent[l.parent]) lines.push_back(l.line);
  }
  return lines;
}

}  // namespace batch_test
