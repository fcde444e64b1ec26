// The RAILPAK program.
#include <iostream>
#include <string>
#include <vector>

#include "common/argument_expansion.h"
#include "common/help_texts.h"
#include "common/program_directory.h"
#include "common/command_runner.h"
#include "creators/railpak.h"
#include "dos/program_path.h"

int main(int argc, char** argv) {
  if (const auto status = common::answer_help_or_version(argc, argv, common::help::railpak))
    return *status;
  const std::vector<std::string> args = common::expand_arguments(argc, argv);
  common::SystemRunner runner;
  const creators::Context env{dos::program_path(), common::program_directory(), &runner,
                                  &std::cout, &std::cerr};
  return creators::railpak::run(args, env);
}
