// SPDX-License-Identifier: GPL-3.0-or-later
// On a terminal, the uploaders' progress line "\rSent: COUNT " (TELSOP: "\rsent:
// COUNT ") grows into the line sz shows: the bytes sent of the file's size, the
// rate and the time left. Through a pipe or into a file nothing changes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "src/link/console.h"

namespace uplink {

// Passes every piece to `inner`; a progress piece is written with `total`,
// the rate since the first progress piece, and the time left at that rate.
class ProgressConsole : public Console {
 public:
  // now: microseconds from any fixed point.
  ProgressConsole(Console& inner, std::int64_t total, std::function<std::int64_t()> now);
  void out(std::string_view text) override;
  void err(std::string_view text) override { inner_.err(text); }

 private:
  Console& inner_;
  std::int64_t total_;
  std::function<std::int64_t()> now_;
  std::int64_t first_count_ = -1;
  std::int64_t first_time_ = 0;
  std::size_t last_width_ = 0;
};

// The progress line for COUNT bytes of TOTAL, RATE bytes a second (0: not
// known yet), without the leading "\r".
std::string progress_line(std::string_view label, std::int64_t count, std::int64_t total, std::int64_t rate);

// The console for an uploader's main, given its command line: the standard
// console, or on a terminal a ProgressConsole with the size of the file the
// command line names.
std::unique_ptr<Console> uploader_console(const std::vector<std::string>& words);

}  // namespace uplink
