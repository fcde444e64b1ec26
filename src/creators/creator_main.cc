// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/creators/creator_main.h"

#include <iostream>
#include <vector>

#include "src/common/argument_expansion.h"
#include "src/common/command_runner.h"
#include "src/common/exit_status.h"
#include "src/common/program_directory.h"
#include "src/dos/program_path.h"
#include "src/dos/run_folder.h"

namespace creators {

// Answers a help or version request before anything else, then expands the arguments, creates the
// scratch folder and calls run. The Context is built from addresses of this function's locals, so
// run must not keep them after it returns. When the scratch folder can't be created, run is not
// called and the status is kStatusFailed.
int creator_main(int argc, char** argv, const common::ProgramHelp& help, CreatorRun run) {
  if (const auto status = common::answer_help_or_version(argc, argv, help)) return *status;
  const std::vector<std::string> args = common::expand_arguments(argc, argv);
  dos::RunFolder scratch;
  std::string error;
  if (!scratch.create(&error)) {
    std::cerr << error << std::endl;
    return common::kStatusFailed;
  }
  common::SystemRunner runner;
  dos::RunJournal journal;
  const Context context{
      dos::program_path(), common::program_directory(), &scratch, &runner, &std::cout, &std::cerr, &journal};
  return run(args, context);
}

}  // namespace creators
