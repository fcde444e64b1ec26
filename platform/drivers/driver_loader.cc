// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/drivers/driver_loader.h"

#include <algorithm>

#include "src/dos/file.h"
#include "src/dos/path.h"
#include "src/dos/process.h"

namespace drivers {
namespace {

// Removes the devices that were added since `before` was listed.
void remove_added(const dos::DeviceRegistry& registry, const std::vector<dos::DeviceEntry>& before) {
  std::vector<dos::DeviceEntry> now;
  std::string error;
  // Errors here go to a local string, so the caller's *error keeps the reason the load failed.
  if (!registry.list(&now, &error)) return;
  for (const dos::DeviceEntry& entry : now) {
    if (std::find(before.begin(), before.end(), entry) == before.end()) {
      registry.remove(entry.device, &error);
    }
  }
}

}  // namespace

bool ProcessDriverStarter::install(const std::string& host_path, const std::vector<std::string>& options,
                                   int* status, std::string* error) {
  std::vector<std::string> arguments = {host_path, kInstallMode};
  arguments.insert(arguments.end(), options.begin(), options.end());
  return dos::run_process(host_path, arguments, nullptr, dos::ChildStreams{}, status, error);
}

bool load_drivers(const std::vector<DeviceLine>& lines, const dos::DeviceRegistry& registry,
                  DriverStarter& starter, std::string* error) {
  // Paths are resolved and checked in a loop of their own, so a missing third driver is found
  // before the first one runs.
  std::vector<std::string> programs;
  for (const DeviceLine& line : lines) {
    std::string program = dos::resolve(line.driver);
    if (!dos::is_executable_file(program)) {
      *error = dos::file_exists(line.driver) ? "driver is not a program: " + line.driver
                                             : "driver not found: " + line.driver;
      return false;
    }
    programs.push_back(std::move(program));
  }
  std::vector<dos::DeviceEntry> before;
  // Has to be listed before the first install, or devices added by this load would count as old
  // and survive the undo.
  if (!registry.list(&before, error)) return false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    int status = 0;
    if (!starter.install(programs[i], lines[i].options, &status, error)) {
      remove_added(registry, before);
      return false;
    }
    if (status != 0) {
      // An empty message tells the caller that the driver has shown its own.
      error->clear();
      remove_added(registry, before);
      return false;
    }
  }
  return true;
}

bool unload_drivers(const dos::DeviceRegistry& registry, std::string* error) {
  std::vector<dos::DeviceEntry> loaded;
  if (!registry.list(&loaded, error)) return false;
  for (const dos::DeviceEntry& entry : loaded) {
    // Stops at the first failure without putting back the devices already removed.
    if (!registry.remove(entry.device, error)) return false;
  }
  return true;
}

}  // namespace drivers
