// SPDX-License-Identifier: GPL-3.0-or-later
// The link's pause of a tenth of a second, measured on the time-of-day clock
// with its DOS arithmetic: hundredths, seconds, minutes and hours carried, hour
// 24 turning into hour 0.
#pragma once

#include <functional>

#include "src/dos/clock.h"

namespace uplink {

// The time a tenth of a second after t.
dos::TimeOfDay tenth_of_a_second_after(const dos::TimeOfDay& t);

// True when the clock showing now has reached target. A target in hour 0 is
// not reached while the clock still shows hour 23.
bool has_reached(const dos::TimeOfDay& now, const dos::TimeOfDay& target);

// Reads the clock until a tenth of a second has passed; between two readings it
// calls nap, so that the wait does not keep a processor busy.
void pause(dos::Clock& clock, const std::function<void()>& nap);

}  // namespace uplink
