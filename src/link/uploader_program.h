// SPDX-License-Identifier: GPL-3.0-or-later
// What TELSOD and TELSOP do between their command line and the upload: the
// settings, the speed check, the usage text when no file is named, then the
// upload in the program's dialect.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "src/link/console.h"
#include "src/link/upload.h"
#include "src/link/uploader_command_line.h"

namespace uplink {

// Where the two programs differ around the conversation (docs/link.md).
struct UploaderProgram {
  UsageText usage;
  // Only the low 16 bits of the -s number count, taken as unsigned.
  bool sixteen_bit_speed;
  // What follows the number in "tarvo: invalid speed NUMBERbps. 38400bps was
  // selected": TELSOP's DOS format, "%u" and then a plain "d", gave "dbps".
  std::string_view speed_unit;
  Dialect dialect;
};

// The program over the words after its name and the limit variables. Gives the
// exit status (common/exit_status.h).
int run_uploader_program(const UploaderProgram& program, const std::vector<std::string>& words,
                         const DeviceOpener& open_device, Console& console, const LimitVariables& variables);

}  // namespace uplink
