// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/link/pause.h"

#include <tuple>

namespace uplink {

// Adds ten hundredths to a clock time and compares two times. The pause takes its target from one
// first reading, then naps after each later reading that falls short of it.
dos::TimeOfDay tenth_of_a_second_after(const dos::TimeOfDay& t) {
  dos::TimeOfDay r = t;
  r.hundredths += 10;
  if (r.hundredths > 99) {
    r.hundredths -= 100;
    ++r.second;
  }
  if (r.second >= 60) {
    r.second -= 60;
    ++r.minute;
  }
  if (r.minute >= 60) {
    r.minute -= 60;
    ++r.hour;
  }
  if (r.hour >= 24) r.hour = 0;
  return r;
}

bool has_reached(const dos::TimeOfDay& now, const dos::TimeOfDay& target) {
  // Without this, 23:59:59.95 would already count as past its target 0:00:00.05, and the pause
  // would end at once.
  if (target.hour == 0 && now.hour == 23) return false;
  return std::tie(now.hour, now.minute, now.second, now.hundredths) >=
         std::tie(target.hour, target.minute, target.second, target.hundredths);
}

void pause(dos::Clock& clock, const std::function<void()>& nap) {
  const dos::TimeOfDay target = tenth_of_a_second_after(clock.now());
  while (!has_reached(clock.now(), target)) nap();
}

}  // namespace uplink
