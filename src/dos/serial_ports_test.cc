// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/dos/serial_ports.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "src/dos/scratch_directory.h"

namespace dos {
namespace {

namespace fs = std::filesystem;

// A /dev and a /sys as a host with a few ports shows them: a USB adapter with
// its by-id link, one without, an on-board port behind the serial core's
// folders, a placeholder port of the serial driver, a terminal, and a by-id
// link left behind by an adapter pulled out.
class SerialPortsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Resolved, as the listing resolves the links it follows.
    const std::string base = fs::canonical(scratch_.path()).string();
    roots_.dev = base + "/dev";
    roots_.sys = base + "/sys";
    // These folders must exist: the listing resolves each subsystem link with fs::canonical, which
    // fails on a dangling one, and the bus name would come out empty.
    for (const char* bus : {"usb", "usb-serial", "pnp", "platform", "serial-base"}) {
      folder("sys/bus/" + std::string(bus));
    }
  }

  void folder(const std::string& relative) { fs::create_directories(scratch_ / relative); }
  void file(const std::string& relative, const std::string& contents) {
    fs::create_directories(fs::path(scratch_ / relative).parent_path());
    // A failed assertion leaves only this helper; the test that called it runs on with the failure
    // recorded.
    ASSERT_TRUE(scratch_.add_file(relative, contents));
  }
  // The target is stored as given, so a relative one counts from the link's own folder and need
  // not exist.
  void link(const std::string& relative, const std::string& target) {
    fs::create_directories(fs::path(scratch_ / relative).parent_path());
    fs::create_symlink(target, scratch_ / relative);
  }
  // A device folder of sysfs on the bus `bus`.
  void device(const std::string& relative, const std::string& bus) {
    folder(relative);
    link(relative + "/subsystem", scratch_ / ("sys/bus/" + bus));
  }
  // A null text leaves its file out, as for a device without that string; the listing then reads
  // the attribute as empty.
  void usb_descriptor(const std::string& relative, const char* vendor, const char* product_id,
                      const char* manufacturer, const char* product, const char* serial) {
    device(relative, "usb");
    file(relative + "/idVendor", std::string(vendor) + "\n");
    file(relative + "/idProduct", std::string(product_id) + "\n");
    if (manufacturer) file(relative + "/manufacturer", std::string(manufacturer) + "\n");
    if (product) file(relative + "/product", std::string(product) + "\n");
    if (serial) file(relative + "/serial", std::string(serial) + "\n");
  }
  // The tty `name` in /dev and in sysfs's class folder, its device at `device_folder`.
  void tty(const std::string& name, const std::string& device_folder) {
    // An empty plain file is enough, since the listing only asks whether the /dev entry exists.
    file("dev/" + name, "");
    folder("sys/class/tty/" + name);
    // Without a device link the listing takes the tty for a virtual terminal and leaves it out.
    if (!device_folder.empty()) link("sys/class/tty/" + name + "/device", scratch_ / device_folder);
  }

  void plug_host() {
    const std::string usb = "sys/devices/pci0000:00/0000:00:14.0/usb1/";
    usb_descriptor(usb + "1-1", "0403", "6001", "FTDI", "FT232R USB UART", "A1B2");
    device(usb + "1-1/1-1:1.0", "usb");
    // The descriptor is two folders up from here: the search passes ttyUSB0 and 1-1:1.0, then
    // finds idVendor in 1-1.
    device(usb + "1-1/1-1:1.0/ttyUSB0", "usb-serial");
    tty("ttyUSB0", usb + "1-1/1-1:1.0/ttyUSB0");
    link("dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2-if00-port0", "../../ttyUSB0");
    // No ttyUSB7 is ever made, so this link resolves to nothing and is skipped.
    link("dev/serial/by-id/usb-Gone_Adapter-if00-port0", "../../ttyUSB7");

    // A device that names itself with a terminal escape in its product.
    usb_descriptor(usb + "1-2", "2341", "0043", nullptr, "Uno\x1b[2J", nullptr);
    device(usb + "1-2/1-2:1.0", "usb");
    // This tty hangs straight from the USB interface and has no by-id link, so only the scan of
    // class/tty finds it.
    tty("ttyACM0", usb + "1-2/1-2:1.0");

    device("sys/devices/pnp0/00:05", "pnp");
    device("sys/devices/pnp0/00:05/00:05:0", "serial-base");
    device("sys/devices/pnp0/00:05/00:05:0/00:05:0.0", "serial-base");
    // The climb goes from 00:05:0.0 to 00:05:0, both serial-base, and stops at 00:05 on pnp, which
    // makes the port an on-board one.
    tty("ttyS0", "sys/devices/pnp0/00:05/00:05:0/00:05:0.0");

    device("sys/devices/platform/serial8250", "platform");
    device("sys/devices/platform/serial8250/serial8250:0", "serial-base");
    device("sys/devices/platform/serial8250/serial8250:0/serial8250:0.1", "serial-base");
    // The same climb ends on the platform bus here, which marks a placeholder to be left out.
    tty("ttyS1", "sys/devices/platform/serial8250/serial8250:0/serial8250:0.1");

    tty("tty0", "");
  }

  ScratchDirectory scratch_;
  SerialPortRoots roots_;
};

TEST_F(SerialPortsTest, ListsAdaptersThenUsbWithoutLinkThenOnBoardPorts) {
  plug_host();
  const std::vector<SerialPortInfo> ports = list_serial_ports(roots_);
  // Of five ttys and two links three entries remain: ttyS1, tty0 and the dangling link drop out,
  // and ttyUSB0, reached by its link and again by the scan, counts once.
  ASSERT_EQ(ports.size(), 3u);
  EXPECT_EQ(ports[0].name, roots_.dev + "/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2-if00-port0");
  EXPECT_EQ(ports[0].device, roots_.dev + "/ttyUSB0");
  EXPECT_FALSE(ports[0].on_board);
  EXPECT_EQ(ports[0].vendor_id, "0403");
  EXPECT_EQ(ports[0].product_id, "6001");
  EXPECT_EQ(ports[0].manufacturer, "FTDI");
  EXPECT_EQ(ports[0].product, "FT232R USB UART");
  EXPECT_EQ(ports[0].serial, "A1B2");
  EXPECT_EQ(ports[1].name, roots_.dev + "/ttyACM0");
  EXPECT_EQ(ports[1].vendor_id, "2341");
  // By name ttyS0 sorts after ttyACM0 anyway, but on-board ports are also gathered apart and
  // appended last, whatever their names.
  EXPECT_EQ(ports[2].name, roots_.dev + "/ttyS0");
  EXPECT_TRUE(ports[2].on_board);
  EXPECT_EQ(ports[2].vendor_id, "");

  // The device is named only where it differs from the port's name, so just the first entry has
  // it. The escape byte 0x1b becomes "?", while the printable "[2J" after it stays.
  EXPECT_EQ(describe_serial_ports(ports), ports[0].name + "\n  device " + roots_.dev +
                                              "/ttyUSB0, USB 0403:6001 FTDI FT232R USB UART, serial A1B2\n" +
                                              roots_.dev + "/ttyACM0\n  USB 2341:0043 Uno?[2J\n" +
                                              roots_.dev + "/ttyS0\n  on-board port\n");
}

TEST_F(SerialPortsTest, AHostWithoutPortsOrSysfsListsNone) {
  // The sysfs root exists here but has no class/tty; the iterator takes an error code, so that
  // gives an empty scan instead of an exception.
  EXPECT_TRUE(list_serial_ports(roots_).empty());
  // Now the root itself does not resolve, and the listing returns before the scan.
  roots_.sys = scratch_ / "absent";
  EXPECT_TRUE(list_serial_ports(roots_).empty());
  EXPECT_EQ(describe_serial_ports({}), "no serial port found\n");
}

TEST_F(SerialPortsTest, AnAdapterLinkWithoutSysfsStillShowsItsDevice) {
  file("dev/ttyUSB3", "");
  link("dev/serial/by-id/usb-Some_Adapter-if00-port0", "../../ttyUSB3");
  roots_.sys = scratch_ / "absent";
  const std::vector<SerialPortInfo> ports = list_serial_ports(roots_);
  ASSERT_EQ(ports.size(), 1u);
  EXPECT_EQ(ports[0].device, roots_.dev + "/ttyUSB3");
  // With no sysfs to ask, on_board keeps its default of false and the ids stay empty, so the line
  // says USB and nothing more.
  EXPECT_EQ(describe_serial_ports(ports), ports[0].name + "\n  device " + roots_.dev + "/ttyUSB3, USB\n");
}

}  // namespace
}  // namespace dos
