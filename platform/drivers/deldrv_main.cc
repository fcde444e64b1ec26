// SPDX-License-Identifier: GPL-3.0-or-later
// DELDRV: unloads every driver that ADDDRV loaded.
#include <cstdio>
#include <string>

#include "src/common/program_help.h"
#include "src/dos/device_registry.h"
#include "platform/drivers/driver_loader.h"

namespace {

// What --help tells about the program.
const common::ProgramHelp kHelp{"DELDRV", "DELDRV", "Unloads every driver that ADDDRV loaded.\n", ""};

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = common::answer_help_or_version(argc, argv, kHelp)) return *status;
  if (argc > 1) {
    std::fprintf(stderr, "usage: DELDRV\n");
    return 1;
  }
  std::string error;
  if (!drivers::unload_drivers(dos::DeviceRegistry::for_user(), &error)) {
    std::fprintf(stderr, "DELDRV: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
