// The batch builder's host: commands through the command runner, questions
// answered by the host layer.
#pragma once

#include "batch/batch_builder.h"
#include "common/command_runner.h"

namespace batch {

class SystemHost : public BatchHost {
 public:
  int run(std::string_view line) override;
  int run_descent(std::string_view line, const std::vector<std::string>& chain) override;
  bool any_match(std::string_view dir, std::string_view pattern) override;
  bool in_use(std::string_view dos_path) override;
  bool same_directory(std::string_view a, std::string_view b) override;

 private:
  common::CommandProcessor processor_;
};

}  // namespace batch
