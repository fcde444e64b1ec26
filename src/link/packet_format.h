// SPDX-License-Identifier: GPL-3.0-or-later
// The bytes that travel between the uploader and the organiser: packet types,
// hexadecimal fields, function codes, the checksum and the data size limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace uplink {

enum class PacketType : std::uint8_t {
  com = 0x01,   // a four-character function code and up to 251 data bytes
  data = 0x02,  // a six-character function code and coded data
  ack = 0x06,   // the sequence number of the packet acknowledged
  can = 0x18,   // a four-character function code
};

// The largest data length a received packet may have.
inline constexpr int kDataSize = 1024;

// Widths of the fields, in characters.
inline constexpr std::size_t kSequenceWidth = 2;
inline constexpr std::size_t kComLengthWidth = 2;
inline constexpr std::size_t kDataLengthWidth = 4;
inline constexpr std::size_t kComCodeWidth = 4;
inline constexpr std::size_t kDataCodeWidth = 6;

// Writes value as width (2 or 4) upper-case hexadecimal digits, no terminator.
void write_hex(std::uint16_t value, std::size_t width, std::uint8_t* out);
// Reads a field of 2 or 4 digits "0"-"9", "A"-"F"; -1 when any digit is not one.
int read_hex(std::span<const std::uint8_t> digits);

// The start value minus each byte, modulo 256.
std::uint8_t checksum(std::uint8_t start, std::span<const std::uint8_t> bytes);

// True when the first four characters of a and b are equal.
bool codes_equal(std::string_view a, std::string_view b);

// A packet as the packet link received it; the data stay as received (not
// decoded). Destroying it is the discarding.
struct ReceivedPacket {
  PacketType type = PacketType::ack;
  std::string code;                // 4 characters (COM, CAN), 6 (DATA), empty (ACK)
  std::vector<std::uint8_t> data;  // empty for ACK and CAN
  int data_length = 0;             // the length field minus 4 (COM) or 6 (DATA)
};

std::span<const std::uint8_t> as_bytes(std::string_view text);

}  // namespace uplink
