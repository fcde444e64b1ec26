// SPDX-License-Identifier: GPL-3.0-or-later
// KOMDRV.EXE, the serial link driver: provides the device "aux" on a host serial
// port. ADDDRV starts it in its install mode from a line such as
//   DEVICE=KOMDRV.EXE /b9600 /fr
// Started from the prompt, it tells whether "aux" is loaded and where.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "src/common/program_help.h"
#include "src/common/shared_option_help.h"
#include "src/dos/ascii_case.h"
#include "src/dos/device_registry.h"
#include "src/dos/path.h"
#include "src/dos/program_path.h"
#include "src/dos/serial_port.h"
#include "src/dos/serial_ports.h"
#include "platform/drivers/driver_loader.h"
#include "platform/drivers/komdrv_options.h"
#include "platform/drivers/serial_adapter.h"

namespace {

// What --help tells about the program.
const common::ProgramHelp kHelp{
    "KOMDRV.EXE", "KOMDRV.EXE [--list]",
    "The serial link driver: while ADDDRV has it loaded (DEVICE=KOMDRV.EXE /b9600\n"
    "/fr) it provides the link device aux on the serial port that KOMDRV_PORT names,\n"
    "or on the one serial adapter plugged in. Run without arguments it tells\n"
    "whether aux is loaded and on which port; with --list, which ports there are.\n",
    common::help::kListOption};

constexpr char kDevice[] = "aux";

int fail(const std::string& message) {
  std::fprintf(stderr, "KOMDRV: %s\n", message.c_str());
  return 1;
}

bool is_komdrv(std::string_view driver) {
  return dos::same_ignoring_case(driver.substr(dos::directory_part_length(driver)), "KOMDRV.EXE");
}

// A run broken off between ADDDRV and DELDRV (Ctrl-C ends the whole chain)
// leaves its "aux" behind; a new load of KOMDRV takes its place. A device of
// another driver under the same name stays, and the registry refuses the load.
bool replace_earlier_load(const dos::DeviceRegistry& registry, std::string* error) {
  std::optional<dos::DeviceEntry> earlier;
  if (!registry.find(kDevice, &earlier, error)) return false;
  return !earlier || !is_komdrv(earlier->driver) || registry.remove(kDevice, error);
}

// Checks the options and the port, then records the device. A port that is not
// there or may not be used loads nothing; the line itself is left untouched
// until the uploader opens it.
int install(const std::vector<std::string>& words) {
  drivers::KomdrvOptions options;
  std::string error;
  if (!drivers::parse_komdrv_options(words, &options, &error)) return fail(error);
  std::string port;
  std::string notice;
  if (!drivers::choose_serial_port(std::getenv("KOMDRV_PORT"), drivers::kSerialAdaptersDirectory, &port,
                                   &notice, &error)) {
    return fail(error);
  }
  if (!notice.empty()) std::fprintf(stderr, "KOMDRV: %s\n", notice.c_str());
  if (!dos::check_serial_port(port, &error)) return fail("cannot open the port " + error);
  const dos::DeviceRegistry registry = dos::DeviceRegistry::for_user();
  if (!replace_earlier_load(registry, &error)) return fail(error);
  const dos::DeviceEntry entry{kDevice, port, options.speed, dos::program_path(), dos::driver_run()};
  if (!registry.add(entry, &error)) return fail(error);
  return 0;
}

int show_state() {
  std::optional<dos::DeviceEntry> entry;
  std::string error;
  if (!dos::DeviceRegistry::for_user().find(kDevice, &entry, &error)) return fail(error);
  if (entry) {
    std::printf("%s is loaded: %s at %u bit/s\n", kDevice, entry->port.c_str(),
                static_cast<unsigned>(entry->speed));
  } else {
    std::printf("%s is not loaded\n", kDevice);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = common::answer_help_or_version(argc, argv, kHelp)) return *status;
  const std::vector<std::string> words(argv + 1, argv + argc);
  if (words.size() == 1 && words.front() == "--list") {
    std::fputs(dos::describe_serial_ports(dos::list_serial_ports(dos::SerialPortRoots{})).c_str(), stdout);
    return 0;
  }
  if (!words.empty() && words.front() == drivers::kInstallMode) {
    return install(std::vector<std::string>(words.begin() + 1, words.end()));
  }
  if (words.empty()) return show_state();
  std::fprintf(stderr, "usage: KOMDRV.EXE [--list] (ADDDRV loads it: DEVICE=KOMDRV.EXE /b9600 /fr)\n");
  return 1;
}
