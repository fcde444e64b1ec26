// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/link/link_device.h"

#include <algorithm>
#include <optional>

#include "src/dos/break_key.h"
#include "src/dos/device_registry.h"
#include "src/dos/monotonic.h"
#include "src/link/pause.h"
#include "src/link/serial_driver.h"

namespace uplink {

// Turns a driver that moves whatever it can into reads and writes that move all they were asked
// for. Both loop over the driver in short waits, checking the break key and the time limits
// between them, and leave by an exception when the line gives out. A hang-up is remembered in
// failed_, which reads and writes share. The opening functions find the driver, hand it to the
// device, set the speed and then rouse the organiser if asked.
LinkHost system_link_host() {
  return {.clock = &dos::system_clock(),
          .nap = [] { dos::sleep_microseconds(2000); },
          .break_pressed = dos::break_pressed,
          .now_us = dos::monotonic_microseconds};
}

LinkDevice::LinkDevice(std::string name, std::unique_ptr<Driver> driver, LinkHost host)
    : name_(std::move(name)), driver_(std::move(driver)), host_(std::move(host)) {}

LinkDevice::~LinkDevice() {
  // The driver member is destroyed only after this body, so the drop comes before the driver
  // closes.
  if (!finished_) driver_->discard_output();
}

void LinkDevice::set_speed(std::uint16_t bits_per_second) {
  switch (bits_per_second) {
    case 4800:
    case 9600:
    case 19200:
    case 38400:
      driver_->set_speed(bits_per_second);
      break;
    default:
      driver_->set_speed(9600);
  }
}

void LinkDevice::line_control(std::uint16_t value) { driver_->line_control(value); }

void LinkDevice::pause() { uplink::pause(*host_.clock, host_.nap); }

void LinkDevice::wake_up() {
  line_control(2);
  // Five turns, an odd number: i = 0, 2, 4 set 3 and i = 1, 3 set 2, so the line ends at 3.
  for (int i = 0; i < 5; ++i) {
    pause();
    line_control(i % 2 == 0 ? 3 : 2);
  }
}

void LinkDevice::check_break() const {
  if (host_.break_pressed && host_.break_pressed()) throw dos::BreakPressed{};
}

void LinkDevice::hung_up() {
  // Set before the throw, so that later calls fail without asking the driver.
  failed_ = true;
  throw LineLost{LineFault::hung_up};
}

int LinkDevice::silence_limit() const {
  // With limits 0 and 1000 the wait is endless until a byte arrives, then one second; with 500 and
  // 1000 it stays at 500.
  if (heard_ && once_heard_ms_ > 0 && (silence_limit_ms_ == 0 || once_heard_ms_ < silence_limit_ms_)) {
    return once_heard_ms_;
  }
  return silence_limit_ms_;
}

std::ptrdiff_t LinkDevice::read_bytes(std::uint8_t* buffer, std::size_t n) {
  std::size_t stored = 0;
  const bool timed = static_cast<bool>(host_.now_us);
  std::int64_t last_heard = timed ? host_.now_us() : 0;
  while (stored < n) {
    if (failed_) hung_up();
    if (ahead_begin_ < ahead_end_) {
      const std::size_t k = std::min(n - stored, ahead_end_ - ahead_begin_);
      std::copy_n(ahead_.get() + ahead_begin_, k, buffer + stored);
      ahead_begin_ += k;
      stored += k;
      continue;
    }
    // Reached only when the read-ahead is used up, so the refill overwrites no byte still owed to
    // a reader.
    if (driver_->receiver_ready(kPollMilliseconds)) {
      const std::ptrdiff_t got = driver_->read(ahead_.get(), kReadAhead);
      if (got < 0) hung_up();
      ahead_begin_ = 0;
      ahead_end_ = static_cast<std::size_t>(got);
      if (got > 0) {
        heard_ = true;
        if (timed) last_heard = host_.now_us();
      }
    }
    check_break();
    // Asked anew on each turn, because the first byte heard may just have changed the limit.
    const int limit = silence_limit();
    if (timed && limit > 0 && stored < n && host_.now_us() - last_heard > limit * 1000LL) {
      throw LineLost{LineFault::silent};
    }
  }
  return static_cast<std::ptrdiff_t>(stored);
}

std::ptrdiff_t LinkDevice::write_bytes(const std::uint8_t* bytes, std::size_t n) {
  // The write is tried first: a line with room takes the bytes at once, and
  // only a full one is waited on (which also costs a system call per wait).
  std::size_t written = 0;
  // Writes go by the first limit alone: after set_silence_limit(0, 1000) they wait without end,
  // even once a byte was heard.
  const bool limited = silence_limit_ms_ > 0 && host_.now_us;
  std::int64_t last_taken = limited ? host_.now_us() : 0;
  while (written < n) {
    if (failed_) hung_up();
    const std::ptrdiff_t put = driver_->write(bytes + written, n - written);
    if (put == kHungUp) hung_up();
    // A refusal is no lost line: the caller sees it as a count below n.
    if (put < 0) break;
    written += static_cast<std::size_t>(put);
    if (written < n) {
      // Only progress restarts the time, so a slow line that keeps taking bytes is not stuck.
      if (put > 0 && limited) last_taken = host_.now_us();
      driver_->transmitter_ready(kPollMilliseconds);
      check_break();
      if (limited && host_.now_us() - last_taken > silence_limit_ms_ * 1000LL) {
        throw LineLost{LineFault::stuck};
      }
    }
  }
  return static_cast<std::ptrdiff_t>(written);
}

std::unique_ptr<LinkDevice> open_link_device_on(std::string name, std::unique_ptr<Driver> driver,
                                                WakeUp wake_up, LinkHost host) {
  auto device = std::make_unique<LinkDevice>(std::move(name), std::move(driver), std::move(host));
  device->set_speed(9600);
  if (wake_up == WakeUp::yes) device->wake_up();
  return device;
}

std::unique_ptr<LinkDevice> open_link_device(std::string_view name, WakeUp wake_up, std::string* error) {
  std::optional<dos::DeviceEntry> loaded;
  if (!dos::DeviceRegistry::for_user().find(name, &loaded, error)) return nullptr;
  std::unique_ptr<Driver> driver;
  // Inside a run that loads its own driver (TELSO), only that driver's device
  // is taken: one left by an interrupted run, or loaded by another, may lead
  // to a port the user no longer means.
  const std::string run = dos::driver_run();
  // Outside such a run the name is empty, and a device from any run is accepted.
  if (loaded && !run.empty() && loaded->run != run) {
    *error = std::string(name) + ": the driver this run loaded does not provide it (" + loaded->driver +
             " on " + loaded->port + " was left by another run)";
    return nullptr;
  }
  // A registered device comes before a path, even when its name holds "/". Its recorded speed
  // serves only to open the port, as open_link_device_on then sets 9600.
  if (loaded) {
    if (!open_serial_driver(loaded->port, loaded->speed, &driver, error)) return nullptr;
  } else if (name.find('/') != std::string_view::npos) {
    if (!open_serial_driver(name, 9600, &driver, error)) return nullptr;
  } else {
    *error = std::string(name) + ": no loaded driver provides this device";
    return nullptr;
  }
  return open_link_device_on(std::string(name), std::move(driver), wake_up, system_link_host());
}

}  // namespace uplink
