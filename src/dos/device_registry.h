// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user registry of the devices that loaded drivers provide: what ADDDRV
// records when it loads a driver, DELDRV removes, and the link looks a device
// name up in. One small text file, locked while it is read or changed and
// replaced whole on every change (docs/link.md gives its format).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

struct DeviceEntry {
  std::string device;       // the DOS device name, e.g. "aux"; matched case-blind
  std::string port;         // the host serial port behind it, e.g. "/dev/ttyUSB0"
  std::uint32_t speed = 0;  // bit/s the driver starts the port at
  std::string driver;       // the driver program that provides it, e.g. "KOMDRV.EXE"
  std::string run = {};     // the run that loaded it (kDriverRunVariable); empty: loaded by hand

  bool operator==(const DeviceEntry&) const = default;
};

// The variable by which a run that loads drivers (TELSO) names itself to the
// drivers it loads and to the programs that use them: a device that another
// run loaded, or an interrupted one left behind, is never taken for its own.
inline constexpr char kDriverRunVariable[] = "KIT_DRIVER_RUN";

// This process's run, from that variable; empty outside such a run.
std::string driver_run();

class DeviceRegistry {
 public:
  // The registry at this file.
  explicit DeviceRegistry(std::string path) : path_(std::move(path)) {}

  // The user's registry: $KIT_DEVICE_REGISTRY when set, else "veskan-kit/devices"
  // in $XDG_RUNTIME_DIR, else in a directory of the user's own under $TMPDIR
  // (or /tmp) named "veskan-kit-UID".
  static DeviceRegistry for_user();

  const std::string& path() const { return path_; }

  // Each gives false with one message line in *error when the registry cannot be
  // read or written, or (add) the device is already provided, or (remove) it is
  // not. A registry that does not exist yet is empty.
  bool add(const DeviceEntry& entry, std::string* error) const;
  bool remove(std::string_view device, std::string* error) const;
  // *entry is left empty when no loaded driver provides the device.
  bool find(std::string_view device, std::optional<DeviceEntry>* entry, std::string* error) const;
  bool list(std::vector<DeviceEntry>* entries, std::string* error) const;

 private:
  std::string path_;
};

}  // namespace dos
