// SPDX-License-Identifier: GPL-3.0-or-later
// What the main of every creator does around its run: help, argument
// expansion, the command runner and the run's own scratch folder.
#pragma once

#include <span>
#include <string>

#include "src/common/program_help.h"
#include "src/creators/context.h"

namespace creators {

using CreatorRun = int (*)(std::span<const std::string> args, const Context& context);

int creator_main(int argc, char** argv, const common::ProgramHelp& help, CreatorRun run);

}  // namespace creators
