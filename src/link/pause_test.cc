// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/link/pause.h"

#include <gtest/gtest.h>

#include <vector>

namespace uplink {
namespace {

// Checks the carry, the comparison and the whole pause against fixed times. A scripted clock feeds
// the pause its readings, so the tests can count readings and naps without real waiting.
bool same(const dos::TimeOfDay& a, const dos::TimeOfDay& b) {
  return a.hour == b.hour && a.minute == b.minute && a.second == b.second && a.hundredths == b.hundredths;
}

TEST(PauseTest, ATenthCarriesThroughEveryUnit) {
  struct Case {
    dos::TimeOfDay from, to;
  };
  // 89 hundredths become 99 and carry nothing, while 90 become 100 and carry into the second. The
  // last case carries through every unit and wraps the hour to 0.
  const Case cases[] = {
      {{10, 0, 0, 0}, {10, 0, 0, 10}},  {{10, 0, 0, 89}, {10, 0, 0, 99}},  {{10, 0, 0, 90}, {10, 0, 1, 0}},
      {{10, 0, 59, 95}, {10, 1, 0, 5}}, {{10, 59, 59, 95}, {11, 0, 0, 5}}, {{23, 59, 59, 95}, {0, 0, 0, 5}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(same(tenth_of_a_second_after(c.from), c.to))
        << c.from.hour << ":" << c.from.minute << ":" << c.from.second << "." << c.from.hundredths;
  }
}

TEST(PauseTest, ReachedComparesHoursFirstAndWaitsOutHour23) {
  EXPECT_TRUE(has_reached({11, 0, 0, 5}, {11, 0, 0, 5}));
  EXPECT_TRUE(has_reached({11, 0, 0, 6}, {11, 0, 0, 5}));
  EXPECT_FALSE(has_reached({10, 59, 59, 99}, {11, 0, 0, 5}));
  EXPECT_TRUE(has_reached({12, 0, 0, 0}, {11, 59, 59, 99}));
  // Compared field by field alone, this would be true, since 23 is greater than 0.
  EXPECT_FALSE(has_reached({23, 59, 59, 99}, {0, 0, 0, 5}));
  EXPECT_FALSE(has_reached({0, 0, 0, 4}, {0, 0, 0, 5}));
  EXPECT_TRUE(has_reached({0, 0, 0, 5}, {0, 0, 0, 5}));
}

// A clock that shows a list of times, one per reading, then stays on the last.
class ListClock : public dos::Clock {
 public:
  explicit ListClock(std::vector<dos::TimeOfDay> times) : times_(std::move(times)) {}
  dos::TimeOfDay now() override {
    // The index stops at the last entry while next_ goes on counting, so the list must hold at
    // least one time.
    const dos::TimeOfDay t = times_[std::min(next_, times_.size() - 1)];
    ++next_;
    return t;
  }
  std::size_t readings() const { return next_; }

 private:
  std::vector<dos::TimeOfDay> times_;
  std::size_t next_ = 0;
};

TEST(PauseTest, APauseAcrossMidnightEndsAtFiveHundredthsPast) {
  ListClock clock({{23, 59, 59, 95}, {23, 59, 59, 99}, {0, 0, 0, 0}, {0, 0, 0, 4}, {0, 0, 0, 5}});
  int naps = 0;
  pause(clock, [&] { ++naps; });
  // The first reading sets the target 0:00:00.05; the next three fall short, with a nap after
  // each, and the fifth reaches it.
  EXPECT_EQ(clock.readings(), 5u);
  EXPECT_EQ(naps, 3);
}

TEST(PauseTest, APauseAcrossTheHourDoesNotEndAtTheEndOfTheOldHour) {
  ListClock clock({{10, 59, 59, 95}, {10, 59, 59, 99}, {11, 0, 0, 3}, {11, 0, 0, 7}});
  pause(clock, [] {});
  EXPECT_EQ(clock.readings(), 4u);
}

}  // namespace
}  // namespace uplink
