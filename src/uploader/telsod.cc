#include "src/uploader/telsod.h"

#include "src/common/exit_status.h"
#include "src/link/uploader_command_line.h"

namespace uploader {

const char kUsageText[] =
    "\n"
    "# TELSOD - stand-alone uploader of the VESKAN kit\n"
    "# revision 1.0\n"
    "# sends one add-in file to the VESKAN JW360 organiser over a serial link\n"
    "\n"
    "Usage: telso [-dDEVICE] [-sSPEED] file_name\n";

int run(const std::vector<std::string>& words, const uplink::DeviceOpener& open_device,
        uplink::Console& console, const uplink::LimitVariables& variables) {
  const uplink::UsageText usage{kUsageText};
  uplink::UploaderSettings settings;
  if (const auto status = uplink::read_uploader_settings(words, variables, usage, console, &settings)) {
    return *status;
  }
  if (!uplink::is_valid_speed(settings.speed)) {
    console.err(uplink::format("tarvo: invalid speed %ldbps. 38400bps was selected\n",
                               static_cast<long>(settings.speed)));
    settings.speed = 38400;
  }
  if (!settings.file) {
    usage.print(console);
    return common::kStatusDone;
  }
  // A failed upload ends with its own status, so that a caller never takes a
  // file that did not arrive for one that did.
  return uplink::upload(settings.device, *settings.file, settings.speed, settings.limits, open_device,
                        console)
             ? common::kStatusDone
             : common::kStatusUploadFailed;
}

}  // namespace uploader
