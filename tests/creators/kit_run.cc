/*
 * Gives each test its own kit in a scratch folder and runs the programs there with COMSPEC set to
 * the logging command processor, whose log lines() and last_input() then read back.
 */
#include "tests/creators/kit_run.h"

#include <filesystem>
#include <regex>
#include <stdexcept>

#include "tests/support/command_log.h"
#include "tests/support/kit_copy.h"

namespace creators::e2e {
namespace fs = std::filesystem;

KitCopy::KitCopy(const std::string& dir_name) {
  // The slash at the end lets program names be appended directly.
  dir_ = root_ / dir_name + "/";
  std::string error;
  if (!kit_test::copy_kit(dir_, &error)) throw std::runtime_error(error);
  log_ = root_ / "commands.log";
  if (!root_.add_directory("runs")) throw std::runtime_error("cannot make " + runs());
}

RunResult KitCopy::run(const std::string& program, const std::vector<std::string>& args,
                       const std::string& cwd) {
  std::error_code ec;
  // The logger appends, so without this lines() would also return the commands of earlier runs.
  fs::remove(log_, ec);
  std::vector<std::string> argv{dir_ + program};
  argv.insert(argv.end(), args.begin(), args.end());
  kit_test::RunOptions options;
  options.cwd = cwd;
  options.environment = kit_test::environment_with(
      {"COMSPEC=" LOGGING_COMSPEC, "KIT_TEST_LOG=" + log_, "KIT_TEST_COMMAND=" + dir_ + "COMMAND",
       "KIT_TEST_INPUT=" + log_ + ".input", "TMPDIR=" + runs(), "XDG_RUNTIME_DIR="});
  return kit_test::run_program(argv, options);
}

std::vector<std::string> KitCopy::lines() const {
  std::vector<std::string> lines;
  // The six characters differ from run to run. Writing the folder as "S/" lets tests compare whole
  // lines.
  const std::regex scratch(runs() + "/veskan-[A-Za-z0-9]{6}/");
  for (const kit_test::LoggedLine& logged : kit_test::parse_command_log(kit_test::read_file(log_))) {
    lines.push_back(std::regex_replace(logged.line, scratch, "S/"));
  }
  return lines;
}

Bytes KitCopy::last_input() const { return read_bytes(log_ + ".input"); }

}  // namespace creators::e2e
