/*
 * Passes the line to the command processor and returns its result.
 */
#include "creators/command_runner.h"

#include "common/command_runner.h"

namespace creators {

int SystemCommandRunner::run(std::string_view line) { return processor_.run(line); }

}  // namespace creators
