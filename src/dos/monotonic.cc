// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/dos/monotonic.h"

#include <chrono>
#include <thread>

namespace dos {

// Gives the steady clock and the thread sleep in whole 64-bit microseconds, cutting off any finer
// part.
std::int64_t monotonic_microseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void sleep_microseconds(std::int64_t microseconds) {
  // Zero or a negative span returns at once.
  if (microseconds > 0) std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
}

}  // namespace dos
