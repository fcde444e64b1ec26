// SPDX-License-Identifier: GPL-3.0-or-later
// TELSOP, the uploader that TELSO starts for each file while the serial link
// driver is loaded: TELSOD's conversation in its own dialect. It opens the
// device without rousing the organiser, announces the file once the designation
// is acknowledged, prints a shorter progress line, waits for an answer to its
// leave-taking, and ends most failures without a message of its own; its usage
// text is the bare usage line, on standard error, and only the low 16 bits of
// its speed count.
#pragma once

#include <string>
#include <vector>

#include "src/link/console.h"
#include "src/link/upload.h"
#include "src/link/uploader_command_line.h"

namespace hosted_uploader {

// TELSOP over the words after its name and the limit variables: the command
// line, the speed check and the upload. Gives the exit status
// (common/exit_status.h).
int run_telsop(const std::vector<std::string>& words, const uplink::DeviceOpener& open_device,
               uplink::Console& console, const uplink::LimitVariables& variables = {});

}  // namespace hosted_uploader
