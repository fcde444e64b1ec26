#include "common/command_runner.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "common/program_directory.h"
#include "common/program_search.h"
#include "dos/path.h"
#include "dos/process.h"

namespace common {
namespace {

constexpr int kCannotStart = 127;

std::string command_processor() {
  const char* comspec = std::getenv("COMSPEC");
  if (comspec == nullptr || *comspec == '\0') return find_program("COMMAND", program_directory());
  const std::string_view named(comspec);
  if (dos::directory_part_length(named) > 0) return dos::resolve(named);
  return find_program(named, program_directory());
}

}  // namespace

int CommandProcessor::run(std::string_view line) {
  if (path_.empty()) path_ = command_processor();
  if (path_.empty()) {
    std::cerr << "cannot find the command processor COMMAND: set COMSPEC" << std::endl;
    return kCannotStart;
  }
  int status = 0;
  std::string error;
  if (!dos::run_process(path_, {path_, "/C", std::string(line)}, nullptr, {}, &status, &error)) {
    std::cerr << error << std::endl;
    return kCannotStart;
  }
  return status;
}

int run_command(std::string_view line) { return CommandProcessor().run(line); }

}  // namespace common
