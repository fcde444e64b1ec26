// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/link/line_time.h"

#include <algorithm>
#include <array>

#include "src/link/data_coding.h"
#include "src/link/packet_format.h"

namespace uplink {
namespace {

constexpr std::size_t kBlock = 512;
// Type, sequence, length, code and checksum around a DATA packet's data.
constexpr std::int64_t kDataFrame = 1 + kSequenceWidth + kDataLengthWidth + kDataCodeWidth + 2;
// A lap: the COM packet "0202" without data, and the organiser's ACK.
constexpr std::int64_t kLap =
    (1 + kSequenceWidth + kComLengthWidth + kComCodeWidth + 2) + (1 + kSequenceWidth);

}  // namespace

std::int64_t data_line_bytes(std::span<const std::uint8_t> file) {
  std::array<std::uint8_t, 2 * kBlock> coded;
  std::int64_t bytes = 0;
  int laps_counter = 0;
  for (std::size_t at = 0; at < file.size(); at += kBlock) {
    const auto block = file.subspan(at, std::min(kBlock, file.size() - at));
    const std::size_t m = code_data_bytes(block, coded.data());
    bytes += kDataFrame + static_cast<std::int64_t>(m);
    if (m < kBlock) break;  // the final block
    if (++laps_counter % 12 == 0) {
      bytes += kLap;
      laps_counter = 1;
    }
  }
  return bytes;
}

double data_line_seconds(std::span<const std::uint8_t> file, std::int32_t speed) {
  return speed > 0 ? static_cast<double>(data_line_bytes(file)) * 10.0 / speed : 0.0;
}

}  // namespace uplink
