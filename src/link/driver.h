// SPDX-License-Identifier: GPL-3.0-or-later
// The link driver: the six operations that the DOS serial driver's entry table
// offers (read byte, write byte, transmitter ready, receiver ready, set speed,
// line control), widened so that reads and writes move runs of bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace uplink {

inline constexpr std::ptrdiff_t kHungUp = -1;
inline constexpr std::ptrdiff_t kRefused = -2;

class Driver {
 public:
  virtual ~Driver() = default;

  // Receiver ready: waits up to wait_ms; true when read() has something to say
  // (bytes have arrived, or the line has failed).
  virtual bool receiver_ready(int wait_ms) = 0;
  // Transmitter ready: the same for write().
  virtual bool transmitter_ready(int wait_ms) = 0;
  // Read: takes up to n of the bytes that have arrived, without waiting; gives
  // how many, 0 when none were there, kHungUp when the line has failed.
  virtual std::ptrdiff_t read(std::uint8_t* buffer, std::size_t n) = 0;
  // Write: hands over as many of the n bytes as the line takes now; gives how
  // many, kHungUp when the line has failed (hung up, unplugged), or
  // kRefused when the port refuses bytes for another reason.
  virtual std::ptrdiff_t write(const std::uint8_t* bytes, std::size_t n) = 0;
  // Drops the bytes written but not yet gone out.
  virtual void discard_output() = 0;
  // Set speed: one of 4800, 9600, 19200, 38400 bit/s.
  virtual void set_speed(std::uint32_t bits_per_second) = 0;
  // Line control: the value 2 or 3, passed on as the DOS driver gets it.
  virtual void line_control(std::uint16_t value) = 0;
};

}  // namespace uplink
