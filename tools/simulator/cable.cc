// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/simulator/cable.h"

#include <algorithm>
#include <cstring>

#include "src/link/console.h"

namespace orgsim {

// Simulates a faulty cable by wrapping another line and changing the bytes that pass through.
// Writes count the organiser's bytes in sent_, which the faults at fixed positions are compared
// with, and reframe what is left when the two ends' speeds differ. Reads go straight through while
// the speeds agree; otherwise reframed bytes wait in pending_ until they are asked for. The random
// faults share one generator, so the order of reads, writes and draws decides which bytes are
// struck.
bool CableFaults::any() const {
  return !lose.empty() || !noise.empty() || !flip.empty() || lose_rate > 0 || noise_rate > 0 ||
         flip_rate > 0 || silent_from >= 0 || hang_up_at >= 0 || hang_up_after_reading >= 0 || speed != 0 ||
         miss_switch || both_ways;
}

std::vector<std::uint8_t> reframe(std::span<const std::uint8_t> bytes, std::uint32_t from, std::uint32_t to) {
  const std::size_t sent_bits = bytes.size() * 10;
  // The line level at the sender's bit i: low start bit, data, high stop bit;
  // idle (high) after the last byte.
  auto level = [&](std::size_t i) {
    if (i >= sent_bits) return 1;
    const std::size_t bit = i % 10;
    if (bit == 0) return 0;
    if (bit == 9) return 1;
    return (bytes[i / 10] >> (bit - 1)) & 1;
  };
  // The receiver's bit k is sampled in its middle, at (k + 1/2) / to seconds.
  auto sample = [&](std::size_t k) {
    // From 9600 to 4800, the receiver's bits 0, 1 and 2 fall on the sender's bits 1, 3 and 5. The
    // product is taken in 64 bits so that long input does not overflow it.
    return level(static_cast<std::size_t>((2 * static_cast<std::uint64_t>(k) + 1) * from / (2 * to)));
  };
  // Rounded up to count a bit that is only partly covered: one byte from 38400 to 9600 is 2.5
  // bits, so 3.
  const std::size_t received_bits = (sent_bits * to + from - 1) / from;
  std::vector<std::uint8_t> out;
  for (std::size_t k = 0; k < received_bits;) {
    // A high line is idle; the search moves on bit by bit until a low start bit.
    if (sample(k) == 1) {
      ++k;
      continue;
    }
    std::uint8_t value = 0;
    for (int bit = 0; bit < 8; ++bit) value |= static_cast<std::uint8_t>(sample(k + 1 + bit) << bit);
    out.push_back(sample(k + 9) == 1 ? value : 0x00);
    // The whole frame is passed even when its stop bit was low, so a line that is still low starts
    // another frame at once.
    k += 10;
  }
  return out;
}

// The line and the faults are held by reference and must outlive this object. A speed among the
// faults moves only the organiser's end; the uploader's starts at 9600.
CableLine::CableLine(Line& line, const CableFaults& faults, int upload_number)
    : line_(line),
      faults_(faults),
      random_(faults.seed + static_cast<unsigned>(upload_number)),
      organiser_speed_(faults.speed != 0 ? faults.speed : 9600) {}

void CableLine::switch_speed(std::uint32_t agreed) {
  uploader_speed_ = agreed;
  // An agreed speed also replaces one set by the faults, unless the switch is missed.
  if (!faults_.miss_switch) organiser_speed_ = agreed;
}

std::string CableLine::report() const {
  return uplink::format("the cable lost %d, added %d and changed %d of %zu bytes", lost_, added_, flipped_,
                        sent_);
}

bool CableLine::drawn(double rate_percent) {
  // A rate of 0 takes no draw, so it does not shift the sequence for the other rates.
  if (rate_percent <= 0) return false;
  return std::uniform_real_distribution<double>(0, 100)(random_) < rate_percent;
}

bool CableLine::at(const std::vector<std::size_t>& positions) const {
  // sent_ is the position of the byte in hand, so this holds only inside write_all's loop, before
  // the count moves on.
  return std::find(positions.begin(), positions.end(), sent_) != positions.end();
}

// Bytes left in pending_ count as readable, or a caller would wait on the line for bytes that are
// already here.
bool CableLine::wait_readable(int timeout_ms) { return !pending_.empty() || line_.wait_readable(timeout_ms); }

std::size_t CableLine::strike(std::uint8_t* bytes, std::size_t n, std::size_t room) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i < n; ++i) {
    // The stray byte is added before the loss is drawn, so it arrives even if the byte after it is
    // lost.
    if (drawn(faults_.noise_rate)) out.push_back(static_cast<std::uint8_t>(random_()));
    if (drawn(faults_.lose_rate)) continue;
    std::uint8_t b = bytes[i];
    if (drawn(faults_.flip_rate)) b ^= static_cast<std::uint8_t>(1u << (random_() % 8));
    out.push_back(b);
  }
  // Added bytes beyond the room are dropped: a rare loss more.
  const std::size_t k = std::min(out.size(), room);
  std::memcpy(bytes, out.data(), k);
  return k;
}

std::ptrdiff_t CableLine::read_some(void* buffer, std::size_t n) {
  std::ptrdiff_t given;
  // Bytes left from before a speed switch must go first, so the direct path waits until pending_
  // is empty.
  if (organiser_speed_ == uploader_speed_ && pending_.empty()) {
    // Room is left for the noise that the rates may add.
    const std::size_t ask = faults_.both_ways ? std::max<std::size_t>(1, n - n / 8) : n;
    given = line_.read_some(buffer, ask);
    if (given > 0) {
      read_ += static_cast<std::size_t>(given);
      if (faults_.both_ways) {
        given = static_cast<std::ptrdiff_t>(
            strike(static_cast<std::uint8_t*>(buffer), static_cast<std::size_t>(given), n));
      }
    }
  } else {
    std::uint8_t raw[512];
    const std::ptrdiff_t got = line_.read_some(raw, sizeof raw);
    // An error is held back while there are reframed bytes to hand out.
    if (got < 0 && pending_.empty()) return got;
    if (got > 0) {
      read_ += static_cast<std::size_t>(got);
      const std::vector<std::uint8_t> seen =
          reframe({raw, static_cast<std::size_t>(got)}, uploader_speed_, organiser_speed_);
      pending_.insert(pending_.end(), seen.begin(), seen.end());
    }
    const std::size_t k = std::min(n, pending_.size());
    std::memcpy(buffer, pending_.data(), k);
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(k));
    given = static_cast<std::ptrdiff_t>(k);
  }
  // The bytes just read are still returned. With a limit of 3 and reads of 2, the second read
  // hangs up, at a count of 4.
  if (faults_.hang_up_after_reading >= 0 && !hung_up_ &&
      read_ >= static_cast<std::size_t>(faults_.hang_up_after_reading)) {
    hang_up();
  }
  return given;
}

bool CableLine::write_all(const void* bytes, std::size_t n) {
  const auto* p = static_cast<const std::uint8_t*>(bytes);
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i < n; ++i, ++sent_) {
    if (hung_up_) return false;
    if (faults_.hang_up_at >= 0 && sent_ == static_cast<std::size_t>(faults_.hang_up_at)) {
      // The bytes before the position go out first: position 2 in "abcd" still delivers "ab".
      if (!out.empty() && !line_.write_all(out.data(), out.size())) return false;
      hang_up();
      return false;
    }
    if (faults_.silent_from >= 0 && sent_ >= static_cast<std::size_t>(faults_.silent_from)) {
      // Silent bytes still advance sent_, but take no draws and are not counted as lost.
      continue;
    }
    if (at(faults_.noise) || drawn(faults_.noise_rate)) {
      out.push_back(static_cast<std::uint8_t>(random_()));
      ++added_;
    }
    if (at(faults_.lose) || drawn(faults_.lose_rate)) {
      ++lost_;
      continue;
    }
    std::uint8_t b = p[i];
    if (at(faults_.flip) || drawn(faults_.flip_rate)) {
      // Flipping one bit always changes the byte: 'b', 0x62, becomes 0x63 with bit 0.
      b ^= static_cast<std::uint8_t>(1u << (random_() % 8));
      ++flipped_;
    }
    out.push_back(b);
  }
  if (organiser_speed_ != uploader_speed_) out = reframe(out, organiser_speed_, uploader_speed_);
  // A write whose bytes were all lost still succeeds, so the organiser does not learn of the loss
  // here.
  return out.empty() || line_.write_all(out.data(), out.size());
}

}  // namespace orgsim
