// SPDX-License-Identifier: GPL-3.0-or-later
// A command runner for tests: records every line and carries out the few the
// creators run (COPY, DEL, REN and the packer run), without a command processor. The
// "packer" leaves the patched copy itself as the add-in, so tests can look at the
// regions.
#pragma once

#include <string>
#include <vector>

#include "src/common/command_runner.h"

namespace creators {

class FakeShell final : public common::CommandRunner {
 public:
  using common::CommandRunner::run;
  int run(std::string_view line, std::span<const std::string> environment) override;

  std::vector<std::string> lines;
  bool packer_works = true;
  std::string answers;  // the answer file as the last packer run found it
};

}  // namespace creators
