// SPDX-License-Identifier: GPL-3.0-or-later
// A link driver for tests: the organiser's bytes come from a queue, the
// uploader's bytes and every speed and line-control call are recorded.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <vector>

#include "src/dos/clock.h"
#include "src/link/console.h"
#include "src/link/driver.h"
#include "src/link/link_device.h"

namespace uplink::testing {

// Steps a hundredth of a second at every reading, from a given time.
class SteppingClock : public dos::Clock {
 public:
  explicit SteppingClock(dos::TimeOfDay start = {10, 0, 0, 0}) : now_(start) {}
  dos::TimeOfDay now() override;
  int readings = 0;

 private:
  dos::TimeOfDay now_;
};

struct DriverLog {
  std::vector<std::uint8_t> written;
  std::vector<std::string> calls;  // "speed 9600", "line 2", in order
  int read_calls = 0;
  int write_calls = 0;
  int output_discarded = 0;  // discard_output calls
};

class FakeDriver : public Driver {
 public:
  // The driver writes into *log, which outlives it (the link device owns the
  // driver). When the queued input runs out, reads report a hung-up line
  // (or, with silent_when_drained, nothing more arrives).
  explicit FakeDriver(DriverLog* log, std::vector<std::uint8_t> input = {})
      : log_(log), input_(input.begin(), input.end()) {}

  void add_input(std::span<const std::uint8_t> bytes) {
    input_.insert(input_.end(), bytes.begin(), bytes.end());
  }
  // At most this many bytes per read or write call (a slow line).
  std::size_t run_limit = 1 << 20;
  // After this many bytes written, writes fail with write_failure.
  std::size_t write_limit = static_cast<std::size_t>(-1);
  std::ptrdiff_t write_failure = kRefused;
  // What the line does once the queued input has been read: hang up, or
  // stay silent (no byte ever arrives again).
  bool silent_when_drained = false;
  // The first this-many readiness polls report nothing.
  int idle_polls = 0;

  bool receiver_ready(int) override;
  bool transmitter_ready(int) override;
  std::ptrdiff_t read(std::uint8_t* buffer, std::size_t n) override;
  std::ptrdiff_t write(const std::uint8_t* bytes, std::size_t n) override;
  void set_speed(std::uint32_t bits_per_second) override;
  void line_control(std::uint16_t value) override;
  void discard_output() override { ++log_->output_discarded; }

 private:
  DriverLog* log_;
  std::deque<std::uint8_t> input_;
};

// Keeps what the link prints.
class RecordingConsole : public Console {
 public:
  void out(std::string_view text) override { output += text; }
  void err(std::string_view text) override { errors += text; }
  std::string output;
  std::string errors;
};

// A link host on the given clock with no naps and no break key; its steady
// clock moves on 50 ms at every reading, as if each poll had waited in vain.
LinkHost test_host(dos::Clock* clock);

std::vector<std::uint8_t> bytes_of(std::string_view text);

}  // namespace uplink::testing
