// SPDX-License-Identifier: GPL-3.0-or-later
// The packet link: sends and receives packets over a link device, keeps the two
// sequence numbers and checks every packet that arrives. It never retries; a
// packet that fails a check is reported on standard error and counts as not
// received. The time limits are the link device's (LineLost).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "src/link/console.h"
#include "src/link/link_device.h"
#include "src/link/packet_format.h"

namespace uplink {

// Thrown after "tarvo: sent unexpected size packet": the program ends with
// status 2 once the unwinding has put the line back (see run_uploader).
struct SendFailed {};

class PacketLink {
 public:
  // DATA bytes gathered before they are written without waiting for the next
  // packet: more than a lap's twelve blocks at their longest.
  static constexpr std::size_t kGatheredBytes = 16 * 1024;

  PacketLink(std::unique_ptr<LinkDevice> device, Console& console);

  void set_speed(std::uint16_t bits_per_second) { device_->set_speed(bits_per_second); }
  LinkDevice& device() { return *device_; }

  // The sends return once every byte has been handed to the link device; each
  // packet goes to it whole, in one write, except DATA packets: no answer
  // follows one, so they are gathered and go out with the packet after them
  // (the lap, the end), before any read, or once kGatheredBytes have come.
  // One write for a lap's eleven blocks instead of eleven: each write to a
  // port wakes its reader, and the writes were most of an upload's cost.
  // code is 4 characters (COM, CAN) or 6 (DATA); DATA data must already be
  // coded.
  void send_com(std::string_view code, std::span<const std::uint8_t> data = {});
  void send_data(std::string_view code, std::span<const std::uint8_t> coded_data);
  void send_ack();
  void send_can(std::string_view code);
  // Hands the gathered DATA packets to the link device now.
  void flush() {
    if (!packet_.empty()) send_packet();
  }

  // One packet off the line, checked; nothing when a check fails or the line
  // fails. The bytes of a refused packet that were not read stay on the line.
  std::optional<ReceivedPacket> receive();
  // As receive(); a packet of another type is dropped without a message.
  std::optional<ReceivedPacket> receive_com();
  // Takes exactly one packet; true when it is an acknowledgement of the last
  // packet sent.
  bool wait_ack();

  // What the conversation waits for now, in words for a message ("the ACK of
  // 0010"); wait_ack names the ACK of the last COM or CAN sent itself.
  void awaiting(std::string what) { awaiting_ = std::move(what); }
  const std::string& awaited() const { return awaiting_; }

  // Back to the start value: what arrived before the organiser's call was
  // noise, not the organiser's packets.
  void forget_received() { receive_sequence_ = 0xFF; }

 private:
  // Hands packet_ (the gathered DATA packets and the packet after them) to the
  // line in one write, and empties it.
  void send_packet();
  void read_exactly(std::uint8_t* buffer, std::size_t n);
  // Reads a sequence field and advances the receive sequence number; false
  // (after its message) when the number is not the next one.
  bool read_sequence();
  std::optional<ReceivedPacket> receive_sized(PacketType type);

  std::unique_ptr<LinkDevice> device_;
  Console& console_;
  std::uint8_t send_sequence_ = 0x00;
  std::uint8_t receive_sequence_ = 0xFF;
  std::vector<std::uint8_t> packet_;  // the packets not yet written
  std::string last_code_;             // of the last COM or CAN sent
  std::string awaiting_;
};

}  // namespace uplink
