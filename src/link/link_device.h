// SPDX-License-Identifier: GPL-3.0-or-later
// The link device: one open link to the organiser through a link driver, with
// the speed setting, the line control, the wake-up sequence and the reads and
// writes that wait until every byte has moved.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "src/dos/clock.h"
#include "src/link/driver.h"

namespace uplink {

// How long one wait on the driver lasts before the break key is checked again.
inline constexpr int kPollMilliseconds = 50;

// What the link needs of the host besides its driver; tests put in their own.
struct LinkHost {
  dos::Clock* clock = nullptr;           // the time of day, for the pause
  std::function<void()> nap;             // a short sleep between clock readings
  std::function<bool()> break_pressed;   // the break key check made at every poll
  std::function<std::int64_t()> now_us;  // a steady clock, for the time limits
};

// Why the line gave up; each ends the upload.
enum class LineFault {
  hung_up,  // the line failed: the far end hung up, the cable or adapter is gone
  silent,   // nothing arrived within the time limit
  noisy,    // too many bytes that make no packet arrived
  stuck,    // the line took no byte within the time limit
};

// Thrown by a read or write that the line ends; the upload catches it, and by
// then the unwinding has put the line back.
struct LineLost {
  LineFault fault;
};

// The host's own clock, naps of a few milliseconds and the real break key.
LinkHost system_link_host();

class LinkDevice {
 public:
  LinkDevice(std::string name, std::unique_ptr<Driver> driver, LinkHost host);
  // Unless the conversation ended well (finish()), the bytes not yet gone out
  // are dropped rather than waited for: after a failure or the break key they
  // would only confuse the organiser, and a stuck line would hold the program.
  ~LinkDevice();
  LinkDevice(const LinkDevice&) = delete;
  LinkDevice& operator=(const LinkDevice&) = delete;

  const std::string& name() const { return name_; }

  // 4800, 9600, 19200 and 38400 are passed on; any other speed becomes 9600.
  void set_speed(std::uint16_t bits_per_second);
  void line_control(std::uint16_t value);
  void pause();
  // Line control 2, 3, 2, 3, 2, 3 with a pause between each two: rouses the
  // organiser, and leaves the line at 3.
  void wake_up();

  // The longest silence a read waits through, counted from its start or from
  // the last byte that arrived; 0: no limit. Once a byte has arrived after
  // this call, once_heard_ms takes the place of an endless or longer limit
  // (the wait for the call is endless only while the line says nothing).
  void set_silence_limit(int milliseconds, int once_heard_ms = 0) {
    silence_limit_ms_ = milliseconds;
    once_heard_ms_ = once_heard_ms;
    heard_ = false;
  }
  // Whether a byte has arrived since the limit was set.
  bool heard() const { return heard_; }

  // Each returns only when all n bytes have moved, and gives n. A read takes
  // as many bytes as the driver has (up to kReadAhead) and keeps those beyond
  // n for the next read: a packet's fields, read a few bytes at a time, then
  // cost one wait and one read of the driver between them. Throws LineLost
  // when the line fails or (reading) stays silent past the limit, and
  // dos::BreakPressed when the break key ends the wait. A write the port
  // refuses for another reason gives the number of bytes that went.
  std::ptrdiff_t read_bytes(std::uint8_t* buffer, std::size_t n);
  std::ptrdiff_t write_bytes(const std::uint8_t* bytes, std::size_t n);

  // The conversation ended well: closing waits for the last bytes to go out.
  void finish() { finished_ = true; }

  // The most a read takes from the driver at once.
  static constexpr std::size_t kReadAhead = 4096;

 private:
  void check_break() const;
  [[noreturn]] void hung_up();
  int silence_limit() const;

  std::string name_;
  std::unique_ptr<Driver> driver_;
  LinkHost host_;
  int silence_limit_ms_ = 0;
  int once_heard_ms_ = 0;
  bool heard_ = false;
  bool failed_ = false;
  bool finished_ = false;
  // Bytes the driver gave that no read has taken yet: ahead_[ahead_begin_,
  // ahead_end_).
  std::unique_ptr<std::uint8_t[]> ahead_ = std::make_unique<std::uint8_t[]>(kReadAhead);
  std::size_t ahead_begin_ = 0, ahead_end_ = 0;
};

// Whether opening rouses the organiser: TELSOD does, TELSOP does not.
enum class WakeUp { yes, no };

// Opens a link device on a driver: sets 9600 bit/s and, when asked, performs
// the wake-up sequence.
std::unique_ptr<LinkDevice> open_link_device_on(std::string name, std::unique_ptr<Driver> driver,
                                                WakeUp wake_up, LinkHost host);

// Opens the link device by its name: a device that a loaded driver provides
// under that name; else, for a name holding "/", the host serial port of that
// path. Gives nothing when neither opens; *error then says why, in one line.
std::unique_ptr<LinkDevice> open_link_device(std::string_view name, WakeUp wake_up, std::string* error);

}  // namespace uplink
