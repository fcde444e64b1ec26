// SPDX-License-Identifier: GPL-3.0-or-later
// TELSOP [-dDEVICE] [-sSPEED] [-tSECONDS] [-wSECONDS] FILE: sends FILE to the
// organiser over the link device that the driver TELSO loaded provides ("aux"
// unless -d names another).
#include <string>
#include <vector>

#include "src/common/argument_expansion.h"
#include "src/common/program_help.h"
#include "src/common/shared_option_help.h"
#include "src/hosted_uploader/hosted_upload.h"
#include "src/link/console.h"
#include "src/link/progress_console.h"
#include "src/link/run_uploader.h"

namespace {

// What --help tells about the program.
const common::ProgramHelp kHelp{
    "TELSOP", "TELSOP [-dDEVICE] [-sSPEED] [-tSECONDS] [-wSECONDS] FILE",
    "Sends FILE, an add-in, to the VESKAN JW360 organiser over the link device that\n"
    "the serial driver provides while TELSO has it loaded. TELSO starts it once for\n"
    "every file; it is seldom run by hand.\n",
    common::help::kUploaderOptions};

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = common::answer_help_or_version(argc, argv, kHelp)) return *status;
  const std::vector<std::string> words = common::expand_arguments(argc, argv);
  const std::unique_ptr<uplink::Console> console = uplink::uploader_console(words);
  return uplink::run_uploader([&] {
    return hosted_uploader::run_telsop(words, uplink::host_device_opener(uplink::WakeUp::no), *console,
                                       uplink::limit_variables_from_environment());
  });
}
