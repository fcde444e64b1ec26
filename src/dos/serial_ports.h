// SPDX-License-Identifier: GPL-3.0-or-later
// The host's serial ports that a user could mean: the adapters plugged in, with
// what the system knows of them, and the machine's own ports.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dos {

// Where the system shows its devices; a test points both into a folder of its own.
struct SerialPortRoots {
  std::string dev = "/dev";
  std::string sys = "/sys";
};

struct SerialPortInfo {
  std::string name;       // what to give KOMDRV_PORT or -d: the by-id link, else the device
  std::string device;     // the tty the name leads to, such as /dev/ttyUSB0
  bool on_board = false;  // a port of the machine itself, not a USB adapter
  // What the adapter's USB descriptor says; empty where it says nothing.
  std::string vendor_id, product_id, manufacturer, product, serial;
};

// The entries of the folder of stable adapter names (DEV/serial/by-id), as full
// paths in byte order; none when the folder is not there (nothing plugged in).
std::vector<std::string> serial_adapter_links(std::string_view by_id_directory);

// Every by-id entry with its device, then the USB serial devices that have no
// such entry, then the on-board ports that sysfs lists with their hardware
// (the placeholders the serial driver makes for ports that may not exist are
// left out).
std::vector<SerialPortInfo> list_serial_ports(const SerialPortRoots& roots);

// The listing for a user: each port's name on a line, then an indented line of
// what is known of it; "no serial port found" when there is none. Text from the
// devices is shown with control characters as "?".
std::string describe_serial_ports(const std::vector<SerialPortInfo>& ports);

}  // namespace dos
