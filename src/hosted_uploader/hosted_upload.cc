// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/hosted_uploader/hosted_upload.h"

#include "src/link/uploader_program.h"

namespace hosted_uploader {

// Describes TELSOP as a set of options for the shared run_uploader_program and returns its status
// unchanged; the command line, the speed check and the upload itself are all handled there.
int run_telsop(const std::vector<std::string>& words, const uplink::DeviceOpener& open_device,
               uplink::Console& console, const uplink::LimitVariables& variables) {
  const uplink::UploaderProgram telsop{
      .usage = {.text = uplink::kUsageLine, .on_standard_error = true},
      .sixteen_bit_speed = true,
      .speed_unit = "dbps",
      .dialect = uplink::kTelsopDialect,
  };
  return uplink::run_uploader_program(telsop, words, open_device, console, variables);
}

}  // namespace hosted_uploader
