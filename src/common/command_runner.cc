// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/common/command_runner.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "src/common/line_executor.h"
#include "src/common/program_directory.h"
#include "src/common/program_search.h"
#include "src/dos/file.h"
#include "src/dos/path.h"
#include "src/dos/process.h"

namespace common {
namespace {

constexpr int kCannotStart = 127;

// The processor COMSPEC names; empty when it names none that exists.
std::string named_processor(std::string_view comspec) {
  if (dos::directory_part_length(comspec) > 0) return dos::resolve(comspec);
  return find_program(comspec, program_directory());
}

// The kit's COMMAND, the one beside this program.
bool is_kit_command(const std::string& processor) {
  const std::string own = find_program(program_directory() + "COMMAND", "");
  return !own.empty() && dos::same_file(own, processor);
}

// Empty when the lines are carried out in-process.
std::string processor_for_this_run() {
  const char* comspec = std::getenv("COMSPEC");
  if (comspec == nullptr || *comspec == '\0') return std::string();
  std::string processor = named_processor(comspec);
  // A COMSPEC that names nothing is still the user's choice: it is tried, and
  // fails as it would have, rather than being quietly replaced.
  if (processor.empty()) return comspec;
  return is_kit_command(processor) ? std::string() : processor;
}

}  // namespace

int SystemRunner::run(std::string_view line, std::span<const std::string> environment) {
  if (!processor_) processor_ = processor_for_this_run();
  if (processor_->empty()) return carry_out_line(line, environment, &listings_);
  int status = 0;
  std::string error;
  const std::vector<std::string> env = dos::environment_with(environment);
  if (!dos::run_process(*processor_, {*processor_, "/C", std::string(line)}, &env, {}, &status, &error)) {
    std::cerr << error << std::endl;
    return kCannotStart;
  }
  return status;
}

}  // namespace common
