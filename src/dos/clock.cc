// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/dos/clock.h"

#include <time.h>

namespace dos {
namespace {

// Turns the host's real-time clock into the local time of day, through one shared object built at
// the first request.
class SystemClock : public Clock {
 public:
  TimeOfDay now() override {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    TimeOfDay t;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second stays in range
    // Cut off, not rounded, so the result stays within 0..99: 987,654,321 ns gives 98.
    t.hundredths = static_cast<int>(ts.tv_nsec / 10'000'000);
    return t;
  }
};

}  // namespace

Clock& system_clock() {
  static SystemClock clock;
  return clock;
}

}  // namespace dos
