// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/link/packet_link.h"

#include <gtest/gtest.h>

#include "src/link/fake_driver.h"
#include "src/link/packet_bytes.h"

namespace uplink {
namespace {

using testing::bytes_of;
using testing::DriverLog;
using testing::FakeDriver;

// Drives a PacketLink over a fake line and compares what it writes byte for byte, which packets it
// accepts, what it reports for the others and what it leaves unread. A test calls link() with the
// bytes the organiser is to send, then looks at log_ and console_. Expected packets are either
// spelled out as characters or built with the packet_bytes functions; the link uses those
// functions too, so the spelled-out ones are what pins the layout.
std::vector<std::uint8_t> concat(std::initializer_list<std::vector<std::uint8_t>> parts) {
  std::vector<std::uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A packet link on a fake line that carries the given organiser bytes.
class PacketLinkTest : public ::testing::Test {
 protected:
  // Each call builds a new link with fresh sequence numbers and destroys the one before, so a
  // reference from an earlier call must not be used afterwards. log_ and console_ are shared by
  // the links of a test and keep what earlier ones wrote.
  PacketLink& link(std::vector<std::uint8_t> input = {}) {
    auto driver = std::make_unique<FakeDriver>(&log_, std::move(input));
    // Taken before ownership moves into the LinkDevice; through it a test changes the fake line's
    // behaviour once the link exists.
    driver_ = driver.get();
    link_ = std::make_unique<PacketLink>(
        std::make_unique<LinkDevice>("aux", std::move(driver), testing::test_host(&clock_)), console_);
    return *link_;
  }
  // What is still to be read: the bytes the link's next reads give, up to the
  // end of the line (where the fake line hangs up).
  std::vector<std::uint8_t> unread() {
    std::vector<std::uint8_t> rest;
    try {
      for (;;) {
        std::uint8_t b;
        // Reads from the device itself, past the link, so no packet check or sequence number is
        // involved. The LineLost at the end of the input is the way out of the loop.
        link_->device().read_bytes(&b, 1);
        rest.push_back(b);
      }
    } catch (const LineLost&) {
    }
    return rest;
  }

  // The link holds pointers or references to the log and the console, so link_ stays last: members
  // are destroyed in reverse order.
  DriverLog log_;
  testing::SteppingClock clock_;
  testing::RecordingConsole console_;
  FakeDriver* driver_ = nullptr;
  std::unique_ptr<PacketLink> link_;
};

TEST_F(PacketLinkTest, SendsTheThreeExamplesByteForByte) {
  PacketLink& l = link();
  l.send_com("0200");
  EXPECT_EQ(log_.written, concat({{0x01}, bytes_of("00040200DA")}));

  // The two CAN packets use up numbers 01 and 02, so the next COM carries 03.
  l.send_can("0000");
  l.send_can("0000");
  l.send_ack();  // carries the receive number; the send number stays at 3
  log_.written.clear();
  l.send_com("8910", bytes_of("10002015"));
  EXPECT_EQ(log_.written, concat({{0x01}, bytes_of("030C89101000201532")}));

  // Takes number 04, so the DATA packet below carries 05; its length is 6 + 2 = 8, in four digits.
  l.send_can("0000");
  log_.written.clear();
  l.send_data("101000", bytes_of("AB"));
  l.flush();
  EXPECT_EQ(log_.written, concat({{0x02}, bytes_of("050008101000AB93")}));
}

// DATA packets wait for the packet after them, or for a read, and go out with
// it in order; past kGatheredBytes they go out on their own.
TEST_F(PacketLinkTest, DataPacketsGoOutWithThePacketAfterThem) {
  // The first three packets take 00 to 02; the DATA packet flushed by wait_ack takes 03, the
  // number this ACK names.
  PacketLink& l = link(ack_packet(0x03));
  l.send_data("101001", bytes_of("A"));
  l.send_data("101000", bytes_of("B"));
  EXPECT_TRUE(log_.written.empty());
  l.send_com("8201");
  EXPECT_EQ(log_.written, concat({data_packet(0x00, "101001", bytes_of("A")),
                                  data_packet(0x01, "101000", bytes_of("B")), com_packet(0x02, "8201")}));
  log_.written.clear();
  l.send_data("101000", bytes_of("C"));
  EXPECT_TRUE(l.wait_ack());  // the read hands the gathered packet on first
  EXPECT_EQ(log_.written, data_packet(0x03, "101000", bytes_of("C")));
  log_.written.clear();
  const std::vector<std::uint8_t> block(1024, 'x');
  std::size_t sent = 0;
  // Each packet is 1 + 2 + 4 + 6 + 1024 + 2 = 1039 bytes, so the sixteenth brings the total to
  // 16624, the first past 16384, and the loop ends there.
  while (log_.written.empty()) {
    l.send_data("101001", block);
    sent += data_packet(0, "101001", block).size();
  }
  EXPECT_GE(sent, PacketLink::kGatheredBytes);
  EXPECT_EQ(log_.written.size(), sent);
}

TEST_F(PacketLinkTest, LengthFieldsCountTheCodeAndTheData) {
  PacketLink& l = link();
  l.send_data("101001", std::vector<std::uint8_t>(1000, 'x'));
  l.flush();
  // The field follows the type byte and two sequence digits; 1000 + 6 = 1006 is 0x03EE.
  EXPECT_EQ(std::string(log_.written.begin() + 3, log_.written.begin() + 7), "03EE");
  log_.written.clear();
  l.send_com("0202");
  EXPECT_EQ(std::string(log_.written.begin() + 3, log_.written.begin() + 5), "04");
}

TEST_F(PacketLinkTest, AckAndCanLayouts) {
  PacketLink& l = link(can_packet(0x00, "0000"));
  // Receiving the CAN moves the receive number from FF to 00, which the ACK then carries. The CAN
  // sent below has 00 from the separate send number.
  ASSERT_TRUE(l.receive());
  l.send_ack();
  l.send_can("0100");
  EXPECT_EQ(log_.written, concat({{0x06}, bytes_of("00"), {0x18}, bytes_of("000100")}));
}

// The numbers as the line shows them: each COM, DATA and CAN packet carries the
// next send number, from 00 on past FF to 00 again; an ACK carries the number
// of the last packet received, FF before the first.
TEST_F(PacketLinkTest, SequenceNumbersRunFromFFToZero) {
  PacketLink& l = link();
  l.send_com("0200");
  l.send_data("101000", bytes_of("A"));
  l.send_can("0100");
  l.send_ack();
  EXPECT_EQ(log_.written, concat({com_packet(0x00, "0200"), data_packet(0x01, "101000", bytes_of("A")),
                                  can_packet(0x02, "0100"), ack_packet(0xFF)}));
  // Uses up numbers 03 to FF, which brings the send number back to 00.
  for (int i = 3; i < 256; ++i) l.send_can("0100");
  log_.written.clear();
  l.send_can("0100");
  EXPECT_EQ(log_.written, can_packet(0x00, "0100"));

  // The organiser's numbers: 00 first, then on past FF to 00 again.
  std::vector<std::uint8_t> input;
  // These are 257 packets, so the last one carries 00 for the second time.
  for (int i = 0; i <= 256; ++i) {
    const auto p = com_packet(static_cast<std::uint8_t>(i), "8111");
    input.insert(input.end(), p.begin(), p.end());
  }
  PacketLink& r = link(input);
  for (int i = 0; i <= 256; ++i) ASSERT_TRUE(r.receive()) << i << console_.errors;
  log_.written.clear();
  r.send_ack();
  EXPECT_EQ(log_.written, ack_packet(0x00));
}

TEST_F(PacketLinkTest, ReceivesEachTypeWithItsFields) {
  PacketLink& l = link(concat({can_packet(0, "0000"), com_packet(1, "8110", bytes_of("10002015xy")),
                               com_packet(2, "8111"), data_packet(3, "101000", bytes_of("\x1b\xa0z"))}));
  auto can = l.receive();
  ASSERT_TRUE(can);
  EXPECT_EQ(can->type, PacketType::can);
  EXPECT_EQ(can->code, "0000");
  auto com = l.receive();
  ASSERT_TRUE(com);
  EXPECT_EQ(com->code, "8110");
  EXPECT_EQ(com->data, bytes_of("10002015xy"));
  EXPECT_EQ(com->data_length, 10);
  auto empty = l.receive();
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->data_length, 0);
  EXPECT_TRUE(empty->data.empty());
  auto data = l.receive();
  ASSERT_TRUE(data);
  EXPECT_EQ(data->code, "101000");
  EXPECT_EQ(data->data, bytes_of("\x1b\xa0z"));  // as received, not decoded
  EXPECT_EQ(console_.errors, "");
}

TEST_F(PacketLinkTest, AnAckNamesTheLastPacketSentAndChangesNoNumber) {
  // After one COM the send number is 01, so an ACK of 00 matches, while one of 05 gives 06 and is
  // refused. The refusal changes no number, so the third ACK is accepted.
  PacketLink& l = link(concat({ack_packet(0x00), ack_packet(0x05), ack_packet(0x00)}));
  l.send_com("8910", bytes_of("10002015"));
  EXPECT_TRUE(l.wait_ack());
  EXPECT_FALSE(l.wait_ack());
  EXPECT_EQ(console_.errors, "tarvo: inconsistent ACK, (01) != (06)\n");
  EXPECT_TRUE(l.wait_ack());
  log_.written.clear();
  l.send_com("0200");
  l.send_ack();
  EXPECT_EQ(log_.written, concat({com_packet(0x01, "0200"), ack_packet(0xFF)}));
}

// Every check of the receiver: the message and what stays on the line.
TEST_F(PacketLinkTest, RefusedPacketsPrintTheirMessage) {
  auto bad_sum = com_packet(0, "8110");
  bad_sum.back() = '0';
  auto bad_data_sum = data_packet(0, "101000", bytes_of("xyz"));
  // Size minus two is the first checksum digit, so "AA" becomes "0A".
  bad_data_sum[bad_data_sum.size() - 2] = '0';
  struct Case {
    const char* name;
    std::vector<std::uint8_t> input;
    std::string message;
  };
  // Every case runs on a new link, which expects 00 first. In the case that is too long, 0407 is
  // 1031, and 1031 - 6 = 1025 is one over the limit.
  const std::vector<Case> cases = {
      {"repeated sequence", com_packet(1, "8110"), "tarvo: duplicated sequence 01\n"},
      {"invalid sequence", concat({{0x01}, bytes_of("0a048110")}), "tarvo: duplicated sequence ff\n"},
      {"can sequence", can_packet(7, "0000"), "tarvo: duplicated sequence 07\n"},
      {"com checksum", bad_sum, "tarvo: COM, corrupted packet, checksum (d2) != (d0)\n"},
      {"data checksum", bad_data_sum, "tarvo: DATA, corrupted packet, checksum (aa) != (0a)\n"},
      {"data too long", concat({{0x02}, bytes_of("000407101001")}),
       "tarvo: DATA, data size (1025) is longer than DATA_SIZE (1024)\n"},
      {"com length below code", concat({{0x01}, bytes_of("00038110")}), "tarvo: COM, invalid length field\n"},
      {"data length below code", concat({{0x02}, bytes_of("000005101000")}),
       "tarvo: DATA, invalid length field\n"},
      {"length not hexadecimal", concat({{0x02}, bytes_of("00ffff101000")}),
       "tarvo: DATA, invalid length field\n"},
      {"unknown type", bytes_of("A"), "tarvo: unknown packet type (41)\n"},
  };
  for (const Case& c : cases) {
    console_.errors.clear();
    PacketLink& l = link(c.input);
    EXPECT_FALSE(l.receive()) << c.name;
    EXPECT_EQ(console_.errors, c.message) << c.name;
  }
}

TEST_F(PacketLinkTest, ATooLongOrNegativeLengthIsRefusedBeforeItsDataIsRead) {
  // Type, number, length and code are consumed before the refusal; "rest" stands where the data
  // would begin.
  PacketLink& l = link(concat({{0x02}, bytes_of("000407101001"), bytes_of("rest")}));
  EXPECT_FALSE(l.receive());
  EXPECT_EQ(unread(), bytes_of("rest"));
  // Length 02 less the four code characters would be -2.
  PacketLink& m = link(concat({{0x01}, bytes_of("00028110"), bytes_of("rest")}));
  EXPECT_FALSE(m.receive());
  EXPECT_EQ(unread(), bytes_of("rest"));
}

TEST_F(PacketLinkTest, TheLargestDataIsAccepted) {
  const std::vector<std::uint8_t> data(1024, 'd');
  // The length field is 1024 + 6 = 1030, or "0406"; the limit itself is allowed.
  PacketLink& l = link(data_packet(0, "101001", data));
  const auto packet = l.receive();
  ASSERT_TRUE(packet) << console_.errors;
  EXPECT_EQ(packet->data_length, 1024);
}

TEST_F(PacketLinkTest, AfterARepeatedNumberTheNextPacketIsRefusedToo) {
  // Each refusal moves the expected number on as well: the second 00 is compared with 01, then 01
  // with 02, so the packet numbered 03 is the first to match again.
  PacketLink& l = link(
      concat({com_packet(0, "8110"), com_packet(0, "8110"), com_packet(1, "8111"), com_packet(3, "8112")}));
  EXPECT_TRUE(l.receive());
  // Each refused packet leaves its unread bytes on the line, to be refused one
  // by one as type bytes, until the packet that carries the expected number.
  std::optional<ReceivedPacket> next;
  // It takes 19 calls: two refused numbers, eight leftover bytes after each, and the packet that
  // is accepted.
  for (int i = 0; i < 20 && !next; ++i) next = l.receive();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->code, "8112");
  // The five leftover bytes both refused packets have in common: the length "04" and the "811" of
  // the code. The last code digit and the checksum are listed separately.
  const std::string unread =
      "tarvo: unknown packet type (30)\ntarvo: unknown packet type (34)\n"
      "tarvo: unknown packet type (38)\ntarvo: unknown packet type (31)\n"
      "tarvo: unknown packet type (31)\n";
  EXPECT_EQ(console_.errors, "tarvo: duplicated sequence 00\n" + unread +
                                 "tarvo: unknown packet type (30)\ntarvo: unknown packet type (44)\n"
                                 "tarvo: unknown packet type (32)\n"
                                 "tarvo: duplicated sequence 01\n" +
                                 unread +
                                 "tarvo: unknown packet type (31)\ntarvo: unknown packet type (44)\n"
                                 "tarvo: unknown packet type (31)\n");
}

TEST_F(PacketLinkTest, AnUnknownTypeByteIsFollowedByTheNextPacket) {
  // The stray byte does not advance the receive number, so the CAN numbered 0 is still the
  // expected one.
  PacketLink& l = link(concat({bytes_of("A"), can_packet(0, "0000")}));
  EXPECT_FALSE(l.receive());
  const auto can = l.receive();
  ASSERT_TRUE(can);
  EXPECT_EQ(can->code, "0000");
}

TEST_F(PacketLinkTest, WaitingForAnAckTakesExactlyOnePacket) {
  // The COM is consumed in place of the ACK. Nothing is sent in between, so the ACK behind it
  // still matches.
  PacketLink& l = link(concat({com_packet(0, "8110"), ack_packet(0)}));
  l.send_com("8910");
  EXPECT_FALSE(l.wait_ack());
  EXPECT_EQ(console_.errors, "tarvo: unexpected packet type (01)\n");
  EXPECT_TRUE(l.wait_ack());
}

TEST_F(PacketLinkTest, ReceivingAComDropsOtherTypesSilently) {
  // The dropped CAN still advances the receive number, which is why the COM carries 1.
  PacketLink& l = link(concat({can_packet(0, "0000"), com_packet(1, "8811")}));
  EXPECT_FALSE(l.receive_com());
  const auto com = l.receive_com();
  ASSERT_TRUE(com);
  EXPECT_EQ(com->code, "8811");
  EXPECT_EQ(console_.errors, "");
}

// Each packet reaches the line in one write, a DATA packet with the packet
// after it.
TEST_F(PacketLinkTest, EachPacketGoesOutInOneWrite) {
  PacketLink& l = link();
  const std::vector<std::uint8_t> coded(1024, 'x');
  l.send_com("8910", bytes_of("10002015"));
  l.send_data("101001", coded);
  l.send_ack();
  l.send_can("0100");
  // Four packets make three writes, because the DATA packet shares one with the ACK.
  EXPECT_EQ(log_.write_calls, 3);
  EXPECT_EQ(log_.written, concat({com_packet(0, "8910", bytes_of("10002015")),
                                  data_packet(1, "101001", coded), ack_packet(0xFF), can_packet(2, "0100")}));
}

// A line that ends in the middle of a packet, reading or writing, ends the
// conversation: nothing more can come.
TEST_F(PacketLinkTest, ALineThatEndsThrowsWhatEndedIt) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> input;
    bool silent_when_drained;
    LineFault fault;
  };
  // The literals are split after \x01 because a hexadecimal escape takes in every hexadecimal
  // digit that follows it. The first case ends before the length field, the third before the code.
  const Case cases[] = {
      {"hung up in a packet",
       bytes_of("\x01"
                "00"),
       false, LineFault::hung_up},
      {"hung up before a packet", {}, false, LineFault::hung_up},
      {"silent in a packet",
       bytes_of("\x01"
                "0004"),
       true, LineFault::silent},
      {"silent before a packet", {}, true, LineFault::silent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PacketLink& l = link(c.input);
    driver_->silent_when_drained = c.silent_when_drained;
    l.device().set_silence_limit(1000);
    try {
      l.receive();
      ADD_FAILURE() << "the receive came back";
    } catch (const LineLost& lost) {
      EXPECT_EQ(lost.fault, c.fault);
    }
  }
  PacketLink& l = link();
  driver_->write_limit = 3;
  // With this set the write ends in LineLost, so send_packet does not get as far as comparing
  // sizes and prints no message.
  driver_->write_failure = kHungUp;
  try {
    l.send_com("0200");
    ADD_FAILURE() << "the send came back";
  } catch (const LineLost& lost) {
    EXPECT_EQ(lost.fault, LineFault::hung_up);
  }
  EXPECT_EQ(console_.errors, "");
}

TEST_F(PacketLinkTest, ALineThatTakesTooFewBytesEndsTheProgram) {
  PacketLink& l = link();
  // No write_failure is set here, so the write comes back with a count other than the packet's 11
  // bytes, and that mismatch raises SendFailed.
  driver_->write_limit = 3;
  EXPECT_THROW(l.send_com("0200"), SendFailed);
  EXPECT_EQ(console_.errors, "tarvo: sent unexpected size packet\n");
}

}  // namespace
}  // namespace uplink
