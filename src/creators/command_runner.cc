#include "creators/command_runner.h"

#include "common/command_runner.h"

namespace creators {

int SystemCommandRunner::run(std::string_view line) { return common::run_command(line); }

}  // namespace creators
