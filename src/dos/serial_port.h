// SPDX-License-Identifier: GPL-3.0-or-later
// A host serial port (a tty, a USB adapter, a pseudo-terminal) driven through
// termios, the way a DOS serial driver drives its UART.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <termios.h>

namespace dos {

// An open serial port; closing it (or destroying it) puts back the settings it
// had when it was opened.
//
// Opening takes the port for this program alone: an exclusive flock, which holds
// even against a second open by the same user or root, and TIOCEXCL, which stops
// other users' opens at the tty itself. It never becomes the controlling
// terminal. The line is set raw: 8 data bits, no parity, one stop bit, no flow
// control, no translation of any byte, modem lines ignored for receiving; input
// that arrived before the opening is discarded.
class SerialPort {
 public:
  SerialPort() = default;
  SerialPort(SerialPort&& other) noexcept;
  SerialPort& operator=(SerialPort&& other) noexcept;
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;
  ~SerialPort();

  bool is_open() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }

  // Standard rates from 50 to 230400 bit/s; false with a message for others.
  // Output already written goes out at the old speed first.
  bool set_speed(std::uint32_t bits_per_second, std::string* error);

  // Raises or drops DTR and RTS. False when the port has no modem lines (a
  // pseudo-terminal); the line itself is not affected then.
  bool set_modem_lines(bool dtr, bool rts);

  // Each waits up to timeout_ms for the port; true when a read (or write) would
  // not wait: bytes are there (or room is), or the line has failed and the read
  // (or write) will say so. False on timeout and when a signal came.
  bool wait_readable(int timeout_ms);
  bool wait_writable(int timeout_ms);

  // Moves what the port has or takes at once, without waiting: the number of
  // bytes moved, 0 when none could be, -1 when the line has failed (hung up,
  // unplugged), with errno set.
  std::ptrdiff_t read_some(void* buffer, std::size_t n);
  std::ptrdiff_t write_some(const void* bytes, std::size_t n);

  // Drops the bytes written that have not yet gone out.
  void discard_output();

  // Waits for written bytes to go out, restores the settings, releases the port.
  void close();

 private:
  friend bool open_serial_port(std::string_view path, SerialPort* port, std::string* error);

  int fd_ = -1;
  std::string path_;
  struct termios saved_ = {};  // the settings found at opening
};

// Opens the port at the host path (used as given). On failure *error holds one
// line: "PATH: reason"; a port the user may not open also names the group that
// owns it, which the user can join.
bool open_serial_port(std::string_view path, SerialPort* port, std::string* error);

// Checks, without opening it, that the host path names a character device this
// program may read and write, and no device the host knows to be other than a
// terminal (/dev/null): a driver can then promise the port to a later program
// without touching the line (an open would move the modem lines and look like
// an uploader to the far end). On failure *error is "PATH: reason".
bool check_serial_port(std::string_view path, std::string* error);

}  // namespace dos
