// SPDX-License-Identifier: GPL-3.0-or-later
// How long bytes take on the cable at the speed the uploaders ask the
// organiser for: what TELSO shows before a batch and FOLMA after a document
// that makes many add-ins.
#pragma once

#include <cstdint>
#include <string>

namespace common {

// The line speed that TELSOP asks the organiser for.
inline constexpr std::int64_t kLineBitsPerSecond = 38400;

// Seconds the bytes take on the line: 10 bits a byte (a start bit, eight data
// bits, a stop bit), rounded up.
std::int64_t line_seconds(std::int64_t bytes);

// That time as minutes and seconds: "14:24".
std::string line_minutes_and_seconds(std::int64_t bytes);

}  // namespace common
