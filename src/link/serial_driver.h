// SPDX-License-Identifier: GPL-3.0-or-later
// The link driver for a host serial port.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "src/dos/serial_port.h"
#include "src/link/driver.h"

namespace uplink {

class SerialDriver : public Driver {
 public:
  explicit SerialDriver(dos::SerialPort port) : port_(std::move(port)) {}

  bool receiver_ready(int wait_ms) override { return port_.wait_readable(wait_ms); }
  bool transmitter_ready(int wait_ms) override { return port_.wait_writable(wait_ms); }
  std::ptrdiff_t read(std::uint8_t* buffer, std::size_t n) override;
  std::ptrdiff_t write(const std::uint8_t* bytes, std::size_t n) override;
  void discard_output() override { port_.discard_output(); }
  void set_speed(std::uint32_t bits_per_second) override;
  // Bit 0 of the value is DTR and bit 1 RTS, as in a UART's modem control
  // register: 2 drops DTR and raises RTS, 3 raises both.
  void line_control(std::uint16_t value) override;

 private:
  dos::SerialPort port_;
};

// Opens the port at the host path and sets it to start_speed.
bool open_serial_driver(std::string_view path, std::uint32_t start_speed, std::unique_ptr<Driver>* driver,
                        std::string* error);

}  // namespace uplink
