// SPDX-License-Identifier: GPL-3.0-or-later
// The break key on a POSIX host: Ctrl-C (SIGINT) and Ctrl-\ (SIGQUIT), and the
// host's other requests to end a program (SIGTERM, SIGHUP, and SIGPIPE once
// standard output's reader has gone), are recorded instead of killing the
// process at once, so that a program waiting on a serial line can put the line
// back as it found it before it ends. A signal ignored when the program started is left ignored.
#pragma once

namespace dos {

// Thrown by a wait that saw the break key; the program's main catches it, lets
// the unwinding release every port and file, then calls end_by_break().
struct BreakPressed {};

// Catches the break signals while it lives; restores the previous handlers.
class BreakKeyWatch {
 public:
  BreakKeyWatch();
  ~BreakKeyWatch();
  BreakKeyWatch(const BreakKeyWatch&) = delete;
  BreakKeyWatch& operator=(const BreakKeyWatch&) = delete;
};

// True once a break signal has come (the check that DOS makes at each poll).
bool break_pressed();

// Ends the process by the signal that came, with its default action, so that the
// caller (a shell, a launcher) sees the program stopped by Ctrl-C.
[[noreturn]] void end_by_break();

}  // namespace dos
