// SPDX-License-Identifier: GPL-3.0-or-later
// TELSOD, the stand-alone uploader: reads its command line and sends one file to
// the organiser.
#pragma once

#include <string>
#include <vector>

#include "src/link/console.h"
#include "src/link/upload.h"
#include "src/link/uploader_command_line.h"

namespace uploader {

// The exit statuses are those of common/exit_status.h.

// The usage text: a header naming the program, its revision and the model it
// serves, then the usage line.
extern const char kUsageText[];

// The program on its expanded arguments (the program name left out).
int run(const std::vector<std::string>& words, const uplink::DeviceOpener& open_device,
        uplink::Console& console, const uplink::LimitVariables& variables = {});

}  // namespace uploader
