// TELSOP, the uploader that TELSO starts for each file while the serial link
// driver is loaded: TELSOD's dialogue with its own differences. It opens the
// device without rousing the organiser, announces the file once the designation
// is acknowledged, prints a shorter progress line, waits for an answer to its
// leave-taking, and ends most failures without a message of its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/link/console.h"
#include "src/link/upload.h"
#include "src/link/uploader_command_line.h"

namespace hosted_uploader {

// The exit statuses are those of common/exit_status.h.

// The upload of one file over the named device, at a speed of 4800, 9600,
// 19200 or 38400 bit/s. False when it failed.
bool hosted_upload(std::string_view device_name, std::string_view file_name, std::uint16_t speed,
                   const uplink::TimeLimits& limits, const uplink::DeviceOpener& open_device,
                   uplink::Console& console);

// TELSOP over the words after its name and the limit variables: the command
// line, the speed check and the upload. Gives the exit status.
int run_telsop(const std::vector<std::string>& words, const uplink::DeviceOpener& open_device,
               uplink::Console& console, const uplink::LimitVariables& variables = {});

}  // namespace hosted_uploader
