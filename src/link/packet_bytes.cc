#include "link/packet_bytes.h"

#include "link/packet_format.h"

namespace uplink {
namespace {

void append_hex(std::vector<std::uint8_t>* out, std::uint16_t value, std::size_t width) {
  std::uint8_t field[4];
  write_hex(value, width, field);
  out->insert(out->end(), field, field + width);
}

void append(std::vector<std::uint8_t>* out, std::span<const std::uint8_t> bytes) {
  out->insert(out->end(), bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> sized_packet(PacketType type, std::uint8_t sequence,
                                       std::size_t length_width, std::string_view code,
                                       std::span<const std::uint8_t> data) {
  std::vector<std::uint8_t> out{static_cast<std::uint8_t>(type)};
  append_hex(&out, sequence, kSequenceWidth);
  const std::size_t covered_from = out.size();
  append_hex(&out, static_cast<std::uint16_t>(code.size() + data.size()), length_width);
  append(&out, as_bytes(code));
  append(&out, data);
  const std::uint8_t sum = checksum(0, std::span(out).subspan(covered_from));
  append_hex(&out, sum, kSequenceWidth);
  return out;
}

}  // namespace

std::vector<std::uint8_t> com_packet(std::uint8_t sequence, std::string_view code,
                                     std::span<const std::uint8_t> data) {
  return sized_packet(PacketType::com, sequence, kComLengthWidth, code, data);
}

std::vector<std::uint8_t> data_packet(std::uint8_t sequence, std::string_view code,
                                      std::span<const std::uint8_t> coded_data) {
  return sized_packet(PacketType::data, sequence, kDataLengthWidth, code, coded_data);
}

std::vector<std::uint8_t> ack_packet(std::uint8_t sequence) {
  std::vector<std::uint8_t> out{static_cast<std::uint8_t>(PacketType::ack)};
  append_hex(&out, sequence, kSequenceWidth);
  return out;
}

std::vector<std::uint8_t> can_packet(std::uint8_t sequence, std::string_view code) {
  std::vector<std::uint8_t> out{static_cast<std::uint8_t>(PacketType::can)};
  append_hex(&out, sequence, kSequenceWidth);
  append(&out, as_bytes(code));
  return out;
}

}  // namespace uplink
