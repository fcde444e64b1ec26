// The one way a creator copies, deletes and starts programs: a command line.
#pragma once

#include <string_view>

#include "common/command_runner.h"

namespace creators {

class CommandRunner {
 public:
  virtual ~CommandRunner() = default;
  // Runs one command line to its end and returns its exit status.
  virtual int run(std::string_view line) = 0;
};

// Hands each line to the kit's command processor.
class SystemCommandRunner final : public CommandRunner {
 public:
  int run(std::string_view line) override;

 private:
  common::CommandProcessor processor_;
};

}  // namespace creators
