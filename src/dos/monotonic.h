// SPDX-License-Identifier: GPL-3.0-or-later
// Elapsed time for pacing and short naps: the host's steady clock, which neither
// jumps with the time of day nor runs backwards.
#pragma once

#include <cstdint>

namespace dos {

// Microseconds since an arbitrary fixed point.
std::int64_t monotonic_microseconds();

// Sleeps for about that long.
void sleep_microseconds(std::int64_t microseconds);

}  // namespace dos
