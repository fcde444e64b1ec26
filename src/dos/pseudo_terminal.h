// SPDX-License-Identifier: GPL-3.0-or-later
// The master side of a pseudo-terminal: the far end of a serial cable for the
// organiser simulator and the tests. The program under test opens peer_path()
// as its serial port.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <termios.h>

namespace dos {

// What the peer side's line settings say, as far as a serial link cares.
struct LineSettings {
  bool raw = false;          // no translation, no echo, no signals, no flow control
  bool eight_n_one = false;  // 8 data bits, no parity, one stop bit
  std::uint32_t speed = 0;   // bit/s; 0 when not a standard rate

  bool operator==(const LineSettings&) const = default;
};

class PseudoTerminal {
 public:
  PseudoTerminal() = default;
  PseudoTerminal(PseudoTerminal&& other) noexcept;
  PseudoTerminal& operator=(PseudoTerminal&& other) noexcept;
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;
  ~PseudoTerminal();

  // The path of the peer (slave) side, to give to the program under test.
  const std::string& peer_path() const { return peer_path_; }

  // True while some program has the peer side open.
  bool peer_open();

  // The peer side's settings now.
  bool peer_settings(LineSettings* settings);
  // True when the peer side's settings are exactly those it had when this
  // pseudo-terminal was opened (a program that took the line has put it back).
  bool peer_settings_unchanged();

  // Waits up to timeout_ms; true when bytes can be read now.
  bool wait_readable(int timeout_ms);
  // As SerialPort: bytes moved, 0 when none could be, -1 when no peer is open
  // and nothing is left to read.
  std::ptrdiff_t read_some(void* buffer, std::size_t n);
  std::ptrdiff_t write_some(const void* bytes, std::size_t n);
  // Writes every byte, waiting for room; false when the peer is gone.
  bool write_all(const void* bytes, std::size_t n);

  // Hangs the peer side up (TIOCVHANGUP), as a modem that loses carrier: every
  // program that has it open sees the line end, and this side stays for the
  // next. False when the host refuses (it asks for administrator rights).
  bool hang_up_peer();

 private:
  friend bool open_pseudo_terminal(PseudoTerminal* terminal, std::string* error);

  int fd_ = -1;
  std::string peer_path_;
  struct termios start_ = {};
};

// Opens a new pseudo-terminal whose peer side starts with the host's usual
// terminal settings (cooked, echoing), so that a program that takes it as a
// serial line visibly changes them.
bool open_pseudo_terminal(PseudoTerminal* terminal, std::string* error);

}  // namespace dos
