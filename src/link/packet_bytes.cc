// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/link/packet_bytes.h"

#include "src/link/packet_format.h"

namespace uplink {
namespace {

// Builds the four packet layouts by appending to a caller's byte vector, so several packets can
// lie one after another in one buffer. COM and DATA go through append_sized, which adds a length
// field and a checksum; ACK and CAN are a type byte, a sequence field and, for CAN, a code. The
// functions that return a vector run the matching append function on an empty one through whole(),
// so both forms give the same bytes.
void append_hex(std::vector<std::uint8_t>* out, std::uint16_t value, std::size_t width) {
  std::uint8_t field[4];
  write_hex(value, width, field);
  out->insert(out->end(), field, field + width);
}

void append(std::vector<std::uint8_t>* out, std::span<const std::uint8_t> bytes) {
  out->insert(out->end(), bytes.begin(), bytes.end());
}

void append_sized(std::vector<std::uint8_t>* out, PacketType type, std::uint8_t sequence,
                  std::size_t length_width, std::string_view code, std::span<const std::uint8_t> data) {
  out->push_back(static_cast<std::uint8_t>(type));
  append_hex(out, sequence, kSequenceWidth);
  // The checksum starts at the length field, leaving out the type byte and the sequence digits. An
  // index is kept rather than an iterator, because the inserts below may reallocate the vector.
  const std::size_t covered_from = out->size();
  // The length counts code and data together: "0200" without data gives "04", and 4 + 251 = 255
  // gives "FF", the most two digits hold.
  append_hex(out, static_cast<std::uint16_t>(code.size() + data.size()), length_width);
  append(out, as_bytes(code));
  append(out, data);
  // Taken over the part just appended, not all of *out, which may already hold other packets.
  const std::uint8_t sum = checksum(0, std::span(*out).subspan(covered_from));
  append_hex(out, sum, kSequenceWidth);
}

template <typename Append>
std::vector<std::uint8_t> whole(Append append_packet) {
  std::vector<std::uint8_t> out;
  append_packet(&out);
  return out;
}

}  // namespace

void append_com_packet(std::vector<std::uint8_t>* out, std::uint8_t sequence, std::string_view code,
                       std::span<const std::uint8_t> data) {
  // The length field has two digits: it counts modulo 256.
  append_sized(out, PacketType::com, sequence, kComLengthWidth, code.substr(0, kComCodeWidth), data);
}

void append_data_packet(std::vector<std::uint8_t>* out, std::uint8_t sequence, std::string_view code,
                        std::span<const std::uint8_t> coded_data) {
  append_sized(out, PacketType::data, sequence, kDataLengthWidth, code.substr(0, kDataCodeWidth), coded_data);
}

void append_ack_packet(std::vector<std::uint8_t>* out, std::uint8_t sequence) {
  out->push_back(static_cast<std::uint8_t>(PacketType::ack));
  append_hex(out, sequence, kSequenceWidth);
}

void append_can_packet(std::vector<std::uint8_t>* out, std::uint8_t sequence, std::string_view code) {
  out->push_back(static_cast<std::uint8_t>(PacketType::can));
  append_hex(out, sequence, kSequenceWidth);
  append(out, as_bytes(code.substr(0, kComCodeWidth)));
}

std::vector<std::uint8_t> com_packet(std::uint8_t sequence, std::string_view code,
                                     std::span<const std::uint8_t> data) {
  return whole([&](auto* out) { append_com_packet(out, sequence, code, data); });
}

std::vector<std::uint8_t> data_packet(std::uint8_t sequence, std::string_view code,
                                      std::span<const std::uint8_t> coded_data) {
  return whole([&](auto* out) { append_data_packet(out, sequence, code, coded_data); });
}

std::vector<std::uint8_t> ack_packet(std::uint8_t sequence) {
  return whole([&](auto* out) { append_ack_packet(out, sequence); });
}

std::vector<std::uint8_t> can_packet(std::uint8_t sequence, std::string_view code) {
  return whole([&](auto* out) { append_can_packet(out, sequence, code); });
}

}  // namespace uplink
