// SPDX-License-Identifier: GPL-3.0-or-later
// One read(2) or write(2) on a non-blocking descriptor, for the serial port and
// the pseudo-terminal.
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstddef>

namespace dos {

// Runs `call` (a read or a write) again when a signal broke it off. Returns what
// it returned; 0 when the descriptor would block; -1, errno set, on failure.
template <typename Call>
std::ptrdiff_t without_blocking(Call call) {
  for (;;) {
    const ssize_t done = call();
    if (done >= 0) return done;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
    return -1;
  }
}

}  // namespace dos
