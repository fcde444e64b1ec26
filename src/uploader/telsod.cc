// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/uploader/telsod.h"

#include "src/link/uploader_program.h"

namespace uploader {

// Turns the shared uploader program into TELSOD by giving it this usage text, a speed unit and a
// dialect. run only gathers these settings; run_uploader_program does the work on the words,
// device opener, console and limits, and its result is returned unchanged.
const char kUsageText[] =
    "\n"
    "# TELSOD - stand-alone uploader of the VESKAN kit\n"
    "# revision 1.0\n"
    "# sends one add-in file to the VESKAN JW360 organiser over a serial link\n"
    "\n"
    "Usage: telso [-dDEVICE] [-sSPEED] file_name\n";

int run(const std::vector<std::string>& words, const uplink::DeviceOpener& open_device,
        uplink::Console& console, const uplink::LimitVariables& variables) {
  const uplink::UploaderProgram telsod{
      .usage = {.text = kUsageText, .on_standard_error = false},
      .sixteen_bit_speed = false,
      .speed_unit = "bps",
      .dialect = uplink::kTelsodDialect,
  };
  return uplink::run_uploader_program(telsod, words, open_device, console, variables);
}

}  // namespace uploader
