// SPDX-License-Identifier: GPL-3.0-or-later
// Loading and unloading drivers: what ADDDRV and DELDRV do.
//
// A driver program here keeps nothing resident. Started in its install mode
// ("DRIVER --install OPTIONS..."), it checks its options and its hardware, adds
// the devices it provides to the user's device registry and ends with status 0;
// or it says why not in one line on standard error, adds nothing and ends with
// another status. A loaded device lives in the registry until DELDRV removes it;
// the program that opens the device drives the hardware itself.
#pragma once

#include <string>
#include <vector>

#include "platform/drivers/device_lines.h"
#include "src/dos/device_registry.h"

namespace drivers {

// The first argument that puts a driver program into its install mode.
inline constexpr char kInstallMode[] = "--install";

// Starts driver programs in their install mode.
class DriverStarter {
 public:
  virtual ~DriverStarter() = default;
  // Runs the driver at `host_path` with `options` to its end: *status is its
  // exit status. False, with *error, when it could not be started.
  virtual bool install(const std::string& host_path, const std::vector<std::string>& options, int* status,
                       std::string* error) = 0;
};

// Starts the driver as a process of its own.
class ProcessDriverStarter : public DriverStarter {
 public:
  bool install(const std::string& host_path, const std::vector<std::string>& options, int* status,
               std::string* error) override;
};

// Loads the driver of every line, in order, all or nothing: every driver must
// exist before the first is started, and when one refuses to load, the devices
// that the drivers before it added are removed again. False on failure, with
// *error holding the message to show, or empty when the driver that refused has
// shown its own.
bool load_drivers(const std::vector<DeviceLine>& lines, const dos::DeviceRegistry& registry,
                  DriverStarter& starter, std::string* error);

// Removes every device that loaded drivers provide.
bool unload_drivers(const dos::DeviceRegistry& registry, std::string* error);

}  // namespace drivers
