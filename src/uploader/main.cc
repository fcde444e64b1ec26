// SPDX-License-Identifier: GPL-3.0-or-later
// TELSOD [-dDEVICE] [-sSPEED] [-tSECONDS] [-wSECONDS] FILE: sends FILE to the
// VESKAN JW360 organiser over the link device ("aux" unless -d names another).
// TELSOD --list lists the serial ports.

#include <cstdio>
#include <string>
#include <string_view>

#include "src/common/argument_expansion.h"
#include "src/common/exit_status.h"
#include "src/common/program_help.h"
#include "src/common/shared_option_help.h"
#include "src/dos/serial_ports.h"
#include "src/link/progress_console.h"
#include "src/link/run_uploader.h"
#include "src/uploader/telsod.h"

namespace {

// What --help tells about the program.
const std::string kTelsodOptions =
    std::string(common::help::kUploaderOptions) + std::string(common::help::kListOption);

const common::ProgramHelp kHelp{
    "TELSOD", "TELSOD [-dDEVICE] [-sSPEED] [-tSECONDS] [-wSECONDS] FILE\nTELSOD --list",
    "Sends FILE, an add-in, to the VESKAN JW360 organiser over a serial link.\n"
    "Without FILE it shows its usage text. It ends with status 0 when the file was\n"
    "delivered, 3 when the upload failed (its messages tell why), 1 after a wrong\n"
    "option.\n",
    kTelsodOptions};

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = common::answer_help_or_version(argc, argv, kHelp)) return *status;
  // "--list" lists the ports only as the one argument; anywhere else it stays an
  // unknown option, as every other word that begins with "-" does.
  if (argc == 2 && std::string_view(argv[1]) == "--list") {
    std::fputs(dos::describe_serial_ports(dos::list_serial_ports(dos::SerialPortRoots{})).c_str(), stdout);
    return common::kStatusDone;
  }
  const std::vector<std::string> words = common::expand_arguments(argc, argv);
  const std::unique_ptr<uplink::Console> console = uplink::uploader_console(words);
  return uplink::run_uploader([&] {
    return uploader::run(words, uplink::host_device_opener(uplink::WakeUp::yes), *console,
                         uplink::limit_variables_from_environment());
  });
}
