// DELDRV: unloads every driver that ADDDRV loaded.
#include <cstdio>
#include <string>

#include "dos/device_registry.h"
#include "driver_loader.h"

int main(int argc, char**) {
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
