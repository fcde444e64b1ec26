// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/link/packet_link.h"

#include "src/link/packet_bytes.h"

namespace uplink {

// Frames what is sent and checks what arrives over one link device, which it owns; the console is
// only borrowed and must outlive it. Sends append to packet_ and hand it over in one write, except
// that DATA packets wait there until a later send, a flush or a read. receive() takes the type
// byte first and lets it choose how the rest is read. The send and receive numbers run separately,
// each wrapping from FF to 00.
PacketLink::PacketLink(std::unique_ptr<LinkDevice> device, Console& console)
    : device_(std::move(device)), console_(console) {}

void PacketLink::send_packet() {
  const std::ptrdiff_t sent = device_->write_bytes(packet_.data(), packet_.size());
  const std::size_t size = packet_.size();
  // Emptied before the size is compared, so the bytes of a short write are not sent again with the
  // next packet; the size is saved first for that reason.
  packet_.clear();
  if (sent != static_cast<std::ptrdiff_t>(size)) {
    console_.err("tarvo: sent unexpected size packet\n");
    throw SendFailed{};
  }
}

void PacketLink::send_com(std::string_view code, std::span<const std::uint8_t> data) {
  append_com_packet(&packet_, send_sequence_++, code, data);
  last_code_ = code;
  send_packet();
}

void PacketLink::send_data(std::string_view code, std::span<const std::uint8_t> coded_data) {
  append_data_packet(&packet_, send_sequence_++, code, coded_data);
  if (packet_.size() >= kGatheredBytes) send_packet();
}

void PacketLink::send_ack() {
  append_ack_packet(&packet_, receive_sequence_);
  send_packet();
}

void PacketLink::send_can(std::string_view code) {
  append_can_packet(&packet_, send_sequence_++, code);
  last_code_ = code;
  send_packet();
}

// Read bytes of the link device gives all n bytes, or throws: one call
// settles each read.
void PacketLink::read_exactly(std::uint8_t* buffer, std::size_t n) {
  // With packets still held back, this read could wait for an answer to something the other side
  // has not been sent.
  flush();
  device_->read_bytes(buffer, n);
}

bool PacketLink::read_sequence() {
  std::uint8_t field[kSequenceWidth];
  read_exactly(field, sizeof field);
  // An invalid field reads as -1 and so compares as FF.
  const auto sequence = static_cast<std::uint8_t>(read_hex(field));
  // Advances even when the check fails: with 00 received last, a second 00 is compared with 01,
  // and the packet after it must then carry 02.
  ++receive_sequence_;
  if (sequence != receive_sequence_) {
    console_.err(format("tarvo: duplicated sequence %02x\n", sequence));
    return false;
  }
  return true;
}

std::optional<ReceivedPacket> PacketLink::receive() {
  std::uint8_t type;
  read_exactly(&type, 1);
  switch (static_cast<PacketType>(type)) {
    case PacketType::ack: {
      std::uint8_t field[kSequenceWidth];
      read_exactly(field, sizeof field);
      // send_sequence_ is one past the last number sent, so after packet 00 it is 01 and an ACK of
      // 00 matches. The cast makes an ACK of FF give 00.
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
      read_exactly(code, sizeof code);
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
  read_exactly(length, length_width);
  const int length_value = read_hex({length, length_width});
  std::uint8_t code[kDataCodeWidth];
  read_exactly(code, code_width);
  std::uint8_t sum = checksum(checksum(0, {length, length_width}), {code, code_width});

  // The length field is checked both ways before anything is allocated or read:
  // a field below the code's width, or not hexadecimal at all, would give a
  // negative data length.
  if (length_value < header) {
    console_.err(format("tarvo: %s, invalid length field\n", name));
    return std::nullopt;
  }
  const int data_length = length_value - header;
  // Only DATA can exceed this: two COM digits reach at most FF, which leaves 255 - 4 = 251 data
  // bytes. A DATA field of "0407" is 1031 - 6 = 1025 and is refused.
  if (data_length > kDataSize) {
    console_.err(
        format("tarvo: %s, data size (%d) is longer than DATA_SIZE (%d)\n", name, data_length, kDataSize));
    return std::nullopt;
  }
  ReceivedPacket packet{type, std::string(code, code + code_width),
                        std::vector<std::uint8_t>(static_cast<std::size_t>(data_length)), data_length};
  if (data_length > 0) read_exactly(packet.data.data(), packet.data.size());
  sum = checksum(sum, packet.data);
  std::uint8_t field[kSequenceWidth];
  read_exactly(field, sizeof field);
  const auto received = static_cast<std::uint8_t>(read_hex(field));
  // The receive number has already moved on, so a packet refused here still uses up its number.
  if (received != sum) {
    console_.err(format("tarvo: %s, corrupted packet, checksum (%02x) != (%02x)\n", name, sum, received));
    return std::nullopt;
  }
  return packet;
}

std::optional<ReceivedPacket> PacketLink::receive_com() {
  std::optional<ReceivedPacket> packet = receive();
  // The dropped packet has been read in full, and a CAN or DATA packet has used up its sequence
  // number.
  if (packet && packet->type != PacketType::com) return std::nullopt;
  return packet;
}

bool PacketLink::wait_ack() {
  // Set before the read, so the text is in place if receive() throws.
  awaiting("the ACK of " + last_code_);
  const std::optional<ReceivedPacket> packet = receive();
  if (!packet) return false;
  if (packet->type != PacketType::ack) {
    console_.err(format("tarvo: unexpected packet type (%02x)\n", static_cast<unsigned>(packet->type)));
    return false;
  }
  return true;
}

}  // namespace uplink
