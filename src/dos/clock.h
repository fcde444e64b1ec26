// SPDX-License-Identifier: GPL-3.0-or-later
// The time-of-day clock, behind an interface so tests can set the time.
#pragma once

namespace dos {

struct TimeOfDay {
  int hour = 0;        // 0..23
  int minute = 0;      // 0..59
  int second = 0;      // 0..59
  int hundredths = 0;  // 0..99
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual TimeOfDay now() = 0;
};

// The host's local time of day.
Clock& system_clock();

}  // namespace dos
