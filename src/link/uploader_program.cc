// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/link/uploader_program.h"

#include <cstdint>

#include "src/common/exit_status.h"

namespace uplink {

int run_uploader_program(const UploaderProgram& program, const std::vector<std::string>& words,
                         const DeviceOpener& open_device, Console& console, const LimitVariables& variables) {
  UploaderSettings settings;
  if (const auto status = read_uploader_settings(words, variables, program.usage, console, &settings)) {
    return *status;
  }
  std::int32_t speed = settings.speed;
  if (program.sixteen_bit_speed) speed = static_cast<std::uint16_t>(speed);
  if (!is_valid_speed(speed)) {
    console.err("tarvo: invalid speed " + std::to_string(speed) + std::string(program.speed_unit) +
                ". 38400bps was selected\n");
    speed = 38400;
  }
  if (!settings.file) {
    program.usage.print(console);
    return common::kStatusDone;
  }
  // A failed upload ends with its own status, so that a caller never takes a
  // file that did not arrive for one that did.
  return upload(program.dialect, settings.device, *settings.file, speed, settings.limits, open_device,
                console)
             ? common::kStatusDone
             : common::kStatusUploadFailed;
}

}  // namespace uplink
