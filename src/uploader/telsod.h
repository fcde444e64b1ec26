// TELSOD, the stand-alone uploader: reads its command line and sends one file to
// the organiser.
#pragma once

#include <string>
#include <vector>

#include "link/console.h"
#include "link/upload.h"
#include "link/uploader_command_line.h"

namespace telsod {

// Exit statuses.
inline constexpr int kDone = 0;          // uploaded, or the usage text was printed
inline constexpr int kOptionError = 1;   // "argument required", "unknown option"
inline constexpr int kUploadFailed = 3;  // the link, the file or the conversation failed
// (2, a line that took fewer bytes than a packet holds, comes from uplink::run_uploader.)

// The usage text: a header naming the program, its revision and the model it
// serves, then the usage line.
extern const char kUsageText[];

// The program on its expanded arguments (the program name left out).
int run(const std::vector<std::string>& words, const uplink::DeviceOpener& open_device,
        uplink::Console& console,
        const uplink::LimitVariables& variables = {});

}  // namespace telsod
