// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/dos/serial_ports.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

#include "src/dos/directory.h"

namespace dos {
namespace {

namespace fs = std::filesystem;

// The first line of a sysfs attribute, without its line end; empty when absent.
std::string attribute(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

fs::path real(const fs::path& path) {
  std::error_code ec;
  fs::path resolved = fs::canonical(path, ec);
  return ec ? fs::path() : resolved;
}

bool is_below(const fs::path& path, const fs::path& root) {
  const auto [end, ignored] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
  return end == root.end();
}

// The USB device a tty hangs from is the nearest folder above it (sysfs root
// not passed) that holds the descriptor's idVendor.
void read_usb_descriptor(const fs::path& device_folder, const fs::path& sys_root, SerialPortInfo* info) {
  std::error_code ec;
  for (fs::path at = device_folder; !at.empty() && is_below(at, sys_root) && at != sys_root;
       at = at.parent_path()) {
    if (!fs::exists(at / "idVendor", ec)) continue;
    info->vendor_id = attribute(at / "idVendor");
    info->product_id = attribute(at / "idProduct");
    info->manufacturer = attribute(at / "manufacturer");
    info->product = attribute(at / "product");
    info->serial = attribute(at / "serial");
    return;
  }
}

enum class PortKind { none, usb, on_board };

// What sysfs tells of the tty `name`: the kind of port and, for USB, the
// folder of its device.
PortKind port_kind(const fs::path& sys_root, const std::string& name, fs::path* device_folder) {
  *device_folder = real(sys_root / "class" / "tty" / name / "device");
  if (device_folder->empty()) return PortKind::none;  // a virtual terminal or a pty
  std::string subsystem = real(*device_folder / "subsystem").filename().string();
  // Newer kernels put a port and a controller of the serial core between the
  // tty and the bus it sits on.
  for (fs::path at = *device_folder; subsystem == "serial-base" && at != sys_root;) {
    at = at.parent_path();
    subsystem = real(at / "subsystem").filename().string();
  }
  if (subsystem == "usb" || subsystem == "usb-serial") return PortKind::usb;
  if (subsystem == "platform" || subsystem.empty()) return PortKind::none;
  return PortKind::on_board;  // pnp, pci, acpi, amba: the machine's own
}

std::string shown(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) c = '?';
  }
  return out;
}

}  // namespace

std::vector<std::string> serial_adapter_links(std::string_view by_id_directory) {
  std::vector<DirectoryEntry> entries;
  std::string error;
  std::vector<std::string> links;
  if (!list_directory(by_id_directory, &entries, &error)) return links;
  for (const DirectoryEntry& entry : entries) {
    links.push_back(std::string(by_id_directory) + "/" + entry.name);
  }
  return links;
}

std::vector<SerialPortInfo> list_serial_ports(const SerialPortRoots& roots) {
  const fs::path sys_root = real(roots.sys);
  std::vector<SerialPortInfo> ports;
  std::set<std::string> listed;  // tty names already shown through a by-id link
  for (const std::string& link : serial_adapter_links(roots.dev + "/serial/by-id")) {
    const fs::path device = real(link);
    if (device.empty()) continue;  // a link left behind by an adapter pulled out
    SerialPortInfo info;
    info.name = link;
    info.device = device.string();
    fs::path folder;
    if (!sys_root.empty() && port_kind(sys_root, device.filename().string(), &folder) == PortKind::usb)
      read_usb_descriptor(folder, sys_root, &info);
    listed.insert(device.filename().string());
    ports.push_back(std::move(info));
  }
  if (sys_root.empty()) return ports;

  std::vector<std::string> ttys;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(sys_root / "class" / "tty", ec)) {
    ttys.push_back(entry.path().filename().string());
  }
  std::sort(ttys.begin(), ttys.end());
  std::vector<SerialPortInfo> on_board;
  for (const std::string& name : ttys) {
    fs::path folder;
    const PortKind kind = port_kind(sys_root, name, &folder);
    const fs::path device = fs::path(roots.dev) / name;
    if (kind == PortKind::none || listed.count(name) != 0 || !fs::exists(device, ec)) continue;
    SerialPortInfo info;
    info.name = info.device = device.string();
    info.on_board = kind == PortKind::on_board;
    if (kind == PortKind::usb) {
      read_usb_descriptor(folder, sys_root, &info);
      ports.push_back(std::move(info));
    } else {
      on_board.push_back(std::move(info));
    }
  }
  ports.insert(ports.end(), on_board.begin(), on_board.end());
  return ports;
}

std::string describe_serial_ports(const std::vector<SerialPortInfo>& ports) {
  if (ports.empty()) return "no serial port found\n";
  std::string text;
  for (const SerialPortInfo& port : ports) {
    text += shown(port.name) + "\n ";
    if (port.name != port.device) text += " device " + shown(port.device) + ",";
    if (port.on_board) {
      text += " on-board port";
    } else {
      text += " USB";
      if (!port.vendor_id.empty()) {
        text += " " + shown(port.vendor_id) + ":" + shown(port.product_id);
      }
      for (const std::string* part : {&port.manufacturer, &port.product}) {
        if (!part->empty()) text += " " + shown(*part);
      }
      if (!port.serial.empty()) text += ", serial " + shown(port.serial);
    }
    text += "\n";
  }
  return text;
}

}  // namespace dos
