// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/common/line_time.h"

namespace common {

// Turns a byte count into whole seconds, and builds the text from that rounded count: 3841 bytes
// at 3840 a second give 2 and "0:02".
std::int64_t line_seconds(std::int64_t bytes) {
  const std::int64_t bytes_per_second = kLineBitsPerSecond / 10;
  return (bytes + bytes_per_second - 1) / bytes_per_second;
}

std::string line_minutes_and_seconds(std::int64_t bytes) {
  const std::int64_t seconds = line_seconds(bytes);
  const std::string ss = std::to_string(seconds % 60);
  return std::to_string(seconds / 60) + ":" + (ss.size() < 2 ? "0" : "") + ss;
}

}  // namespace common
