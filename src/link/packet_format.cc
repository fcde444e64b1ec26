// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/link/packet_format.h"

namespace uplink {

// Turns numbers into fixed-width hexadecimal fields and back, and supplies the checksum, code
// comparison and byte view that packets are built and checked with.
void write_hex(std::uint16_t value, std::size_t width, std::uint8_t* out) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // Fills from the last digit back; higher digits that do not fit are dropped, so 0x104 at width 2
  // gives "04".
  for (std::size_t i = width; i-- > 0;) {
    out[i] = static_cast<std::uint8_t>(kDigits[value & 0xF]);
    value = static_cast<std::uint16_t>(value >> 4);
  }
}

int read_hex(std::span<const std::uint8_t> digits) {
  int value = 0;
  for (const std::uint8_t c : digits) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return -1;
    }
    value = value * 16 + digit;
  }
  return value;
}

std::uint8_t checksum(std::uint8_t start, std::span<const std::uint8_t> bytes) {
  // Carries on from start, so a sum may be taken in pieces by passing one result into the next
  // call.
  for (const std::uint8_t b : bytes) start = static_cast<std::uint8_t>(start - b);
  return start;
}

bool codes_equal(std::string_view a, std::string_view b) {
  return a.size() >= 4 && b.size() >= 4 && a.substr(0, 4) == b.substr(0, 4);
}

std::span<const std::uint8_t> as_bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace uplink
