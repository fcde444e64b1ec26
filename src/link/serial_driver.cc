// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/link/serial_driver.h"

#include <cerrno>

namespace uplink {

std::ptrdiff_t SerialDriver::read(std::uint8_t* buffer, std::size_t n) {
  // Any read error of a tty means the line is gone: a hang-up, an adapter
  // pulled out, a pseudo-terminal whose far end closed.
  const std::ptrdiff_t got = port_.read_some(buffer, n);
  return got < 0 ? kHungUp : got;
}

std::ptrdiff_t SerialDriver::write(const std::uint8_t* bytes, std::size_t n) {
  const std::ptrdiff_t put = port_.write_some(bytes, n);
  if (put >= 0) return put;
  switch (errno) {
    case EIO:
    case ENXIO:
    case ENODEV:
    case EPIPE:
      return kHungUp;
    default:
      return kRefused;
  }
}

void SerialDriver::set_speed(std::uint32_t bits_per_second) {
  // As with the DOS driver, the result of set speed is not examined: the
  // link layer passes only rates every port has.
  std::string ignored;
  port_.set_speed(bits_per_second, &ignored);
}

void SerialDriver::line_control(std::uint16_t value) {
  // A port without modem lines (a pseudo-terminal) ignores line control.
  port_.set_modem_lines((value & 1) != 0, (value & 2) != 0);
}

bool open_serial_driver(std::string_view path, std::uint32_t start_speed, std::unique_ptr<Driver>* driver,
                        std::string* error) {
  dos::SerialPort port;
  if (!dos::open_serial_port(path, &port, error) || !port.set_speed(start_speed, error)) {
    return false;
  }
  *driver = std::make_unique<SerialDriver>(std::move(port));
  return true;
}

}  // namespace uplink
