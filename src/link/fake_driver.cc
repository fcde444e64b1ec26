// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/link/fake_driver.h"

#include <algorithm>
#include <memory>

#include "src/link/pause.h"

namespace uplink::testing {

// Stands in for a clock and a serial line, wholly in memory, so that no test has to wait. The
// clock moves on only when it is read. The driver feeds reads from a queue and records writes and
// settings in a log the test holds, while its public fields shorten runs, delay readiness or make
// writes fail.
dos::TimeOfDay SteppingClock::now() {
  ++readings;
  const dos::TimeOfDay shown = now_;
  // One hundredth on: the same carries as a tenth, ten times smaller.
  now_.hundredths += 1;
  if (now_.hundredths > 99) {
    now_.hundredths = 0;
    if (++now_.second == 60) {
      now_.second = 0;
      if (++now_.minute == 60) {
        now_.minute = 0;
        if (++now_.hour == 24) now_.hour = 0;
      }
    }
  }
  return shown;
}

bool FakeDriver::receiver_ready(int) {
  if (idle_polls > 0) {
    --idle_polls;
    return false;
  }
  // A drained queue still counts as ready unless silent_when_drained is set, since only a read can
  // then report the hang-up.
  return !(silent_when_drained && input_.empty());
}

bool FakeDriver::transmitter_ready(int) { return true; }

std::ptrdiff_t FakeDriver::read(std::uint8_t* buffer, std::size_t n) {
  ++log_->read_calls;
  if (input_.empty()) return kHungUp;
  const std::size_t k = std::min({n, input_.size(), run_limit});
  std::copy_n(input_.begin(), k, buffer);
  input_.erase(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(k));
  return static_cast<std::ptrdiff_t>(k);
}

std::ptrdiff_t FakeDriver::write(const std::uint8_t* bytes, std::size_t n) {
  ++log_->write_calls;
  // With write_limit 2, writing "abcd" first takes two bytes, and the next call gives
  // write_failure.
  if (log_->written.size() >= write_limit) return write_failure;
  const std::size_t k = std::min({n, run_limit, write_limit - log_->written.size()});
  log_->written.insert(log_->written.end(), bytes, bytes + k);
  return static_cast<std::ptrdiff_t>(k);
}

void FakeDriver::set_speed(std::uint32_t bits_per_second) {
  log_->calls.push_back("speed " + std::to_string(bits_per_second));
}

void FakeDriver::line_control(std::uint16_t value) { log_->calls.push_back("line " + std::to_string(value)); }

LinkHost test_host(dos::Clock* clock) {
  // Shared, so that copies of the host advance one count, which outlives this function; the first
  // reading is 50000.
  auto steady = std::make_shared<std::int64_t>(0);
  return {.clock = clock,
          .nap = [] {},
          .break_pressed = [] { return false; },
          .now_us = [steady] { return *steady += 50000; }};
}

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace uplink::testing
