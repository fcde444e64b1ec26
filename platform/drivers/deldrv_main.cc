// SPDX-License-Identifier: GPL-3.0-or-later
// DELDRV: unloads every driver that ADDDRV loaded.
#include <cstdio>
#include <string>

#include "src/common/help_texts.h"
#include "src/dos/device_registry.h"
#include "platform/drivers/driver_loader.h"

int main(int argc, char** argv) {
  if (const auto status = common::answer_help_or_version(argc, argv, common::help::deldrv)) return *status;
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
