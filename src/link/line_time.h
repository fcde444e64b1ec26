// SPDX-License-Identifier: GPL-3.0-or-later
// How long a file takes on the line: the data of an upload as they travel, for
// telling a user before anything is sent.
#pragma once

#include <cstdint>
#include <span>

namespace uplink {

// The bytes that the blocks and laps of an upload of `file` put on the line in
// both directions: each 512-byte block coded, in its DATA packet frame, and a
// lap with its ACK after the 12th following block and every 11th after it.
std::int64_t data_line_bytes(std::span<const std::uint8_t> file);

// Those bytes in seconds at `speed` bit/s, ten bits a byte (a start bit, eight
// data bits, a stop bit). The hand-shake before them, at 9600 bit/s, adds about
// a fifth of a second.
double data_line_seconds(std::span<const std::uint8_t> file, std::int32_t speed);

}  // namespace uplink
