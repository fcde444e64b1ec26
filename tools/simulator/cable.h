// SPDX-License-Identifier: GPL-3.0-or-later
// The cable between the organiser and the uploader, with the faults of a real
// one: bytes lost, added or changed at given positions or at a rate, a line
// that goes silent or hangs up, and two ends that run at different speeds.
#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "tools/simulator/wire.h"

namespace orgsim {

// Positions count the organiser's bytes of one upload from 0 (its call is the
// first); rates are percentages of those bytes. A speed of 0 is the speed the
// conversation agreed on.
struct CableFaults {
  std::vector<std::size_t> lose;   // these bytes never arrive
  std::vector<std::size_t> noise;  // a stray byte arrives before each of these
  std::vector<std::size_t> flip;   // these arrive with one bit changed
  double lose_rate = 0, noise_rate = 0, flip_rate = 0;
  unsigned seed = 1;                // of the rates' draws; upload N draws from seed + N
  long silent_from = -1;            // from this byte on nothing more arrives
  long hang_up_at = -1;             // the line hangs up instead of carrying this byte
  long hang_up_after_reading = -1;  // the line hangs up once the organiser has read this
                                    // many of the uploader's bytes
  std::uint32_t speed = 0;          // the organiser's end runs at this speed from the start
  bool miss_switch = false;         // the organiser's end stays at its first speed
  bool both_ways = false;           // the rates strike the uploader's bytes too

  bool any() const;
};

// The bytes that a receiver at `to` bit/s reads when bytes are sent at `from`
// bit/s: the sender's bits (a start bit, 8 data bits from the lowest, a stop
// bit) held to its own clock, sampled in the middle of the receiver's bits and
// framed again; a frame whose stop bit is low reads as 0x00, as a raw port
// passes a framing error.
std::vector<std::uint8_t> reframe(std::span<const std::uint8_t> bytes, std::uint32_t from, std::uint32_t to);

// A line seen through a faulty cable: what the organiser writes reaches the
// uploader changed as the faults say, and what it reads is reframed when the
// two ends' speeds differ.
class CableLine : public Line {
 public:
  CableLine(Line& line, const CableFaults& faults, int upload_number);

  // The speeds of the two ends once the conversation switches to `agreed`.
  void switch_speed(std::uint32_t agreed);
  // Says what the cable did, for the organiser's report.
  std::string report() const;

  bool wait_readable(int timeout_ms) override;
  std::ptrdiff_t read_some(void* buffer, std::size_t n) override;
  bool write_all(const void* bytes, std::size_t n) override;
  bool uploader_present() override { return line_.uploader_present(); }
  std::optional<dos::LineSettings> uploader_settings() override { return line_.uploader_settings(); }
  bool settings_restored() override { return line_.settings_restored(); }
  void hang_up() override {
    hung_up_ = true;
    line_.hang_up();
  }
  // True once the line was hung up under the uploader.
  bool hung_up() const { return hung_up_; }
  bool shows_presence() const override { return line_.shows_presence(); }
  void set_speed(std::uint32_t bits_per_second) override { line_.set_speed(bits_per_second); }

 private:
  bool drawn(double rate_percent);
  bool at(const std::vector<std::size_t>& positions) const;
  // The uploader's bytes in place, as the rates change them; the new count.
  std::size_t strike(std::uint8_t* bytes, std::size_t n, std::size_t room);

  Line& line_;
  const CableFaults& faults_;
  std::mt19937 random_;
  std::size_t sent_ = 0;  // the organiser's bytes so far
  std::size_t read_ = 0;  // the uploader's bytes so far
  std::uint32_t organiser_speed_;
  std::uint32_t uploader_speed_ = 9600;
  std::vector<std::uint8_t> pending_;  // reframed bytes not yet read
  int lost_ = 0, added_ = 0, flipped_ = 0;
  bool hung_up_ = false;
};

}  // namespace orgsim
