#include "link/packet_link.h"

namespace uplink {

PacketLink::PacketLink(std::unique_ptr<LinkDevice> device, Console& console)
    : device_(std::move(device)), console_(console) {}

void PacketLink::raw_write(std::span<const std::uint8_t> bytes) {
  if (device_->write_bytes(bytes.data(), bytes.size()) !=
      static_cast<std::ptrdiff_t>(bytes.size())) {
    console_.err("tarvo: sent unexpected size packet\n");
    throw SendFailed{};
  }
}

void PacketLink::write_hex_field(std::uint16_t value, std::size_t width) {
  std::uint8_t field[4];
  write_hex(value, width, field);
  raw_write({field, width});
}

void PacketLink::send_com(std::string_view code, std::span<const std::uint8_t> data) {
  const std::uint8_t type = static_cast<std::uint8_t>(PacketType::com);
  raw_write({&type, 1});
  write_hex_field(send_sequence_++, kSequenceWidth);
  std::uint8_t length[kComLengthWidth];
  write_hex(static_cast<std::uint8_t>(4 + data.size()), kComLengthWidth, length);
  raw_write(length);
  const auto code_bytes = as_bytes(code.substr(0, kComCodeWidth));
  raw_write(code_bytes);
  if (!data.empty()) raw_write(data);
  write_hex_field(checksum(checksum(checksum(0, length), code_bytes), data), kSequenceWidth);
}

void PacketLink::send_data(std::string_view code, std::span<const std::uint8_t> coded_data) {
  const std::uint8_t type = static_cast<std::uint8_t>(PacketType::data);
  raw_write({&type, 1});
  write_hex_field(send_sequence_++, kSequenceWidth);
  std::uint8_t length[kDataLengthWidth];
  write_hex(static_cast<std::uint16_t>(6 + coded_data.size()), kDataLengthWidth, length);
  raw_write(length);
  const auto code_bytes = as_bytes(code.substr(0, kDataCodeWidth));
  raw_write(code_bytes);
  raw_write(coded_data);
  write_hex_field(checksum(checksum(checksum(0, length), code_bytes), coded_data),
                  kSequenceWidth);
}

void PacketLink::send_ack() {
  const std::uint8_t type = static_cast<std::uint8_t>(PacketType::ack);
  raw_write({&type, 1});
  write_hex_field(receive_sequence_, kSequenceWidth);
}

void PacketLink::send_can(std::string_view code) {
  const std::uint8_t type = static_cast<std::uint8_t>(PacketType::can);
  raw_write({&type, 1});
  write_hex_field(send_sequence_++, kSequenceWidth);
  raw_write(as_bytes(code.substr(0, kComCodeWidth)));
}

// Read bytes of the link device gives all n bytes or -1, never part of them,
// so one call settles each read.
bool PacketLink::read_exactly(std::uint8_t* buffer, std::size_t n) {
  const std::ptrdiff_t got = device_->read_bytes(buffer, n);
  if (got == static_cast<std::ptrdiff_t>(n)) return true;
  console_.err(format("tarvo: received unexpected size packet (%d) != (%d)\n",
                      static_cast<int>(n), static_cast<int>(got)));
  return false;
}

bool PacketLink::read_sequence() {
  std::uint8_t field[kSequenceWidth];
  if (!read_exactly(field, sizeof field)) return false;
  // An invalid field reads as -1 and so compares as FF.
  const auto sequence = static_cast<std::uint8_t>(read_hex(field));
  ++receive_sequence_;
  if (sequence != receive_sequence_) {
    console_.err(format("tarvo: duplicated sequence %02x\n", sequence));
    return false;
  }
  return true;
}

std::optional<ReceivedPacket> PacketLink::receive() {
  std::uint8_t type;
  if (!read_exactly(&type, 1)) return std::nullopt;
  switch (static_cast<PacketType>(type)) {
    case PacketType::ack: {
      std::uint8_t field[kSequenceWidth];
      if (!read_exactly(field, sizeof field)) return std::nullopt;
      const auto next = static_cast<std::uint8_t>(read_hex(field) + 1);
      if (next != send_sequence_) {
        console_.err(format("tarvo: inconsistent ACK, (%02x) != (%02x)\n", send_sequence_, next));
        return std::nullopt;
      }
      return ReceivedPacket{PacketType::ack, {}, {}, 0};
    }
    case PacketType::can: {
      if (!read_sequence()) return std::nullopt;
      std::uint8_t code[kComCodeWidth];
      if (!read_exactly(code, sizeof code)) return std::nullopt;
      return ReceivedPacket{PacketType::can, std::string(code, code + sizeof code), {}, 0};
    }
    case PacketType::com:
    case PacketType::data:
      return receive_sized(static_cast<PacketType>(type));
  }
  console_.err(format("tarvo: unknown packet type (%02x)\n", type));
  return std::nullopt;
}

std::optional<ReceivedPacket> PacketLink::receive_sized(PacketType type) {
  const bool com = type == PacketType::com;
  const char* name = com ? "COM" : "DATA";
  const std::size_t length_width = com ? kComLengthWidth : kDataLengthWidth;
  const std::size_t code_width = com ? kComCodeWidth : kDataCodeWidth;
  const int header = static_cast<int>(code_width);

  if (!read_sequence()) return std::nullopt;
  std::uint8_t length[kDataLengthWidth];
  if (!read_exactly(length, length_width)) return std::nullopt;
  const int length_value = read_hex({length, length_width});
  std::uint8_t code[kDataCodeWidth];
  if (!read_exactly(code, code_width)) return std::nullopt;
  std::uint8_t sum = checksum(checksum(0, {length, length_width}), {code, code_width});

  // The length field is checked both ways before anything is allocated or read:
  // a field below the code's width, or not hexadecimal at all, would give a
  // negative data length.
  if (length_value < header) {
    console_.err(format("tarvo: %s, invalid length field\n", name));
    return std::nullopt;
  }
  const int data_length = length_value - header;
  if (data_length > kDataSize) {
    console_.err(format("tarvo: %s, data size (%d) is longer than DATA_SIZE (%d)\n", name,
                        data_length, kDataSize));
    return std::nullopt;
  }
  ReceivedPacket packet{type, std::string(code, code + code_width),
                        std::vector<std::uint8_t>(static_cast<std::size_t>(data_length)),
                        data_length};
  if (data_length > 0 && !read_exactly(packet.data.data(), packet.data.size())) {
    return std::nullopt;
  }
  sum = checksum(sum, packet.data);
  std::uint8_t field[kSequenceWidth];
  if (!read_exactly(field, sizeof field)) return std::nullopt;
  const auto received = static_cast<std::uint8_t>(read_hex(field));
  if (received != sum) {
    console_.err(format("tarvo: %s, corrupted packet, checksum (%02x) != (%02x)\n", name, sum,
                        received));
    return std::nullopt;
  }
  return packet;
}

std::optional<ReceivedPacket> PacketLink::receive_com() {
  std::optional<ReceivedPacket> packet = receive();
  if (packet && packet->type != PacketType::com) return std::nullopt;
  return packet;
}

bool PacketLink::wait_ack() {
  const std::optional<ReceivedPacket> packet = receive();
  if (!packet) return false;
  if (packet->type != PacketType::ack) {
    console_.err(format("tarvo: unexpected packet type (%02x)\n",
                        static_cast<unsigned>(packet->type)));
    return false;
  }
  return true;
}

}  // namespace uplink
