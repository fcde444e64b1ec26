// TELSO FILE...: uploads each file with TELSOP while the serial link driver is
// loaded for it.
#include <cstdio>
#include <string>
#include <vector>

#include "common/argument_expansion.h"
#include "common/command_runner.h"
#include "common/help_texts.h"
#include "common/program_directory.h"
#include "dos/program_path.h"
#include "dos/run_folder.h"
#include "launcher.h"

int main(int argc, char** argv) {
  if (const auto status = common::answer_help_or_version(argc, argv, common::help::telso))
    return *status;
  launcher::Host host;
  host.program_path = dos::program_path();
  host.program_directory = common::program_directory();
  dos::RunFolder scratch;
  std::string error;
  if (!scratch.create(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return launcher::kUsageOrFileError;
  }
  host.scratch_directory = scratch.path();
  // Registered so that it goes with the folder, also on a signal.
  scratch.file("TELSO.SYS");
  common::SystemRunner runner;
  host.runner = &runner;
  host.report = [](std::string_view line) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  };
  const std::vector<std::string> files =
      common::expand_arguments(argc, argv);
  return launcher::run_launcher(files, host);
}
