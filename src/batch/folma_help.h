// SPDX-License-Identifier: GPL-3.0-or-later
// What --help tells about FOLMA and FOLMA&TX.
#pragma once

#include "src/common/program_help.h"

namespace batch {

extern const common::ProgramHelp folma_help;
extern const common::ProgramHelp folma_tx_help;

}  // namespace batch
