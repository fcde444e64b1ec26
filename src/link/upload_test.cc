// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/link/upload.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "src/dos/scratch_directory.h"
#include "src/link/data_coding.h"
#include "src/link/fake_driver.h"
#include "src/link/packet_bytes.h"

namespace uplink {
namespace {

using testing::bytes_of;

void append(std::vector<std::uint8_t>* out, const std::vector<std::uint8_t>& bytes) {
  out->insert(out->end(), bytes.begin(), bytes.end());
}

// The organiser's side of a hand-shake, up to its ACK of "0900".
std::vector<std::uint8_t> organiser_hand_shake() {
  std::vector<std::uint8_t> in;
  // The call is number 0 and the four requests are 1 to 4. The ACKs 0 to 3 between them answer the
  // uploader's own COM packets, which have their own count.
  append(&in, can_packet(0, "0000"));
  append(&in, com_packet(1, "8110", bytes_of("10002015")));
  append(&in, ack_packet(0));
  append(&in, com_packet(2, "8111"));
  append(&in, ack_packet(1));
  append(&in, com_packet(3, "8112"));
  append(&in, ack_packet(2));
  append(&in, com_packet(4, "8100"));
  append(&in, ack_packet(3));
  return in;
}

class UploadTest : public ::testing::Test {
 protected:
  std::string file_with(const std::vector<std::uint8_t>& bytes) {
    const std::string path = scratch_ / "upload_test.adi";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  bool run(std::vector<std::uint8_t> organiser, const std::string& file, std::int32_t speed = 38400) {
    DeviceOpener open = [&](std::string_view name, std::string*) -> std::unique_ptr<LinkDevice> {
      if (name != "aux") return nullptr;
      auto driver = std::make_unique<testing::FakeDriver>(&log_, organiser);
      driver->silent_when_drained = silent_when_drained_;
      return open_link_device_on(std::string(name), std::move(driver), WakeUp::no,
                                 testing::test_host(&clock_));
    };
    return upload(kTelsodDialect, "aux", file, speed, limits_, open, console_);
  }

  // Once the organiser's bytes run out, the line goes silent instead of
  // hanging up.
  bool silent_when_drained_ = false;
  TimeLimits limits_;

  // A folder of each case's own: ctest runs the cases side by side.
  dos::ScratchDirectory scratch_;
  // The drivers and hosts made in run hold pointers to the log and the clock, so these belong to
  // the fixture and outlive each upload.
  testing::DriverLog log_;
  testing::SteppingClock clock_;
  testing::RecordingConsole console_;
};

// What the uploader says once it waits for the call.
const std::string kWaiting =
    "tarvo: waiting for the organiser to call on aux; set it to receive an add-in; Ctrl-C gives "
    "up\n";

TEST_F(UploadTest, ASmallFileGoesOutExactlyAsTheConversationSays) {
  const std::vector<std::uint8_t> file(100, 'q');
  std::vector<std::uint8_t> organiser = organiser_hand_shake();
  append(&organiser, ack_packet(4));  // 0010
  append(&organiser, ack_packet(5));  // 0200
  // There is no ACK 6: the DATA packet takes that number, but the uploader waits for no ACK after
  // a block.
  append(&organiser, ack_packet(7));  // 8201
  append(&organiser, com_packet(5, "8811"));
  const std::string path = file_with(file);
  ASSERT_TRUE(run(organiser, path, 19200)) << console_.errors;

  // In order of sending: the ACKs repeat the organiser's numbers 0 to 5, while the uploader's own
  // packets count from 0 to 8.
  std::vector<std::uint8_t> expected;
  append(&expected, ack_packet(0));  // the call
  append(&expected, ack_packet(1));  // 8110
  append(&expected, com_packet(0, "8910", bytes_of("10002015")));
  append(&expected, ack_packet(2));
  append(&expected, com_packet(1, "8911", k8911Record));
  append(&expected, ack_packet(3));
  append(&expected, com_packet(2, "8912", bytes_of("000000010000")));
  append(&expected, ack_packet(4));
  append(&expected, com_packet(3, "0900", bytes_of("0000")));
  append(&expected, com_packet(4, "0010", bytes_of("700000FFFFFF")));
  append(&expected, com_packet(5, "0200"));
  // One hundred such bytes stay below 512 when coded, so a single final block carries the file and
  // no lap follows.
  append(&expected, data_packet(6, "101000", file));
  append(&expected, com_packet(7, "8201"));
  append(&expected, ack_packet(5));
  append(&expected, can_packet(8, "0100"));
  EXPECT_EQ(log_.written, expected);
  // The hand-shake sets a speed just once, to 19200; the 9600 before it comes from opening the
  // device.
  EXPECT_EQ(log_.calls, (std::vector<std::string>{"speed 9600", "speed 19200"}));
  EXPECT_EQ(console_.output, "Ready to Send\n\rSent: 100 \nSending done: " + path + "\n");
  EXPECT_EQ(console_.errors, kWaiting);
}

// The blocks after a lap are read and coded while the organiser answers it,
// but go out only once it has; their progress lines only once they have.
TEST_F(UploadTest, TheBlocksAfterALapWaitForItsAcknowledgement) {
  const std::vector<std::uint8_t> block(512, 'x');
  std::vector<std::uint8_t> file;
  for (int b = 0; b < 13; ++b) append(&file, block);
  std::vector<std::uint8_t> organiser = organiser_hand_shake();
  append(&organiser, ack_packet(4));  // 0010
  append(&organiser, ack_packet(5));  // 0200; then the line hangs up, the lap unanswered
  EXPECT_FALSE(run(organiser, file_with(file)));

  std::vector<std::uint8_t> lap;
  for (std::uint8_t n = 6; n < 18; ++n) append(&lap, data_packet(n, "101001", block));
  append(&lap, com_packet(18, "0202"));
  ASSERT_GE(log_.written.size(), lap.size());
  EXPECT_TRUE(
      std::equal(lap.begin(), lap.end(), log_.written.end() - static_cast<std::ptrdiff_t>(lap.size())));
  std::string progress;
  for (int b = 1; b <= 12; ++b) progress += "\rSent: " + std::to_string(512 * b) + " ";
  EXPECT_EQ(console_.output, "Ready to Send\n" + progress);
  EXPECT_EQ(console_.errors, kWaiting + "tarvo: the line was hung up (cable unplugged?)\n");
}

TEST_F(UploadTest, TheEightNineElevenRecord) {
  ASSERT_EQ(k8911Record.size(), 40u);
  EXPECT_EQ(k8911Record[0], 0xA1);
  EXPECT_EQ(k8911Record[1], 0xE1);
  EXPECT_EQ(std::string(k8911Record.begin() + 2, k8911Record.end()), "00" + std::string(36, ' '));
}

TEST_F(UploadTest, SpeedFields) {
  EXPECT_EQ(speed_field(4800), "000000000001");
  EXPECT_EQ(speed_field(9600), "000000000100");
  EXPECT_EQ(speed_field(19200), "000000010000");
  EXPECT_EQ(speed_field(38400), "000001000000");
  EXPECT_EQ(speed_field(57600), "000000000100");
}

TEST_F(UploadTest, PacketsThatFailTheirChecksAreSkippedUntilTheCall) {
  // The lone "A", hex 41, is refused as a packet type of its own, and the call right behind it
  // still starts the dialogue.
  std::vector<std::uint8_t> organiser = bytes_of("A");
  append(&organiser, organiser_hand_shake());
  append(&organiser, ack_packet(4));
  append(&organiser, ack_packet(5));
  // An empty file sends no DATA packet, so the 8201 is number 6 here and not 7.
  append(&organiser, ack_packet(6));
  // 8810 closes the upload as well as the 8811 of the other cases.
  append(&organiser, com_packet(5, "8810"));
  EXPECT_TRUE(run(organiser, file_with({})));
  EXPECT_EQ(console_.errors, kWaiting + "tarvo: unknown packet type (41)\n");
  EXPECT_EQ(console_.output, "Ready to Send\n\nSending done: " + (scratch_ / "upload_test.adi") + "\n");
}

TEST_F(UploadTest, ALineThatFailsWhileWaitingForTheCallEndsTheWait) {
  // The fake line hangs up once its bytes are used up.
  EXPECT_FALSE(run(bytes_of("A"), file_with({})));
  EXPECT_EQ(console_.errors, kWaiting +
                                 "tarvo: unknown packet type (41)\n"
                                 "tarvo: the line was hung up (cable unplugged?)\n");
}

// A noise packet before the call leaves the receive sequence number where it
// was: the call that follows, numbered 00, is still taken.
TEST_F(UploadTest, NoiseBeforeTheCallMovesNoSequenceNumber) {
  // It bears the number 0 like the call itself: had that number been counted, the call would come
  // out of turn.
  std::vector<std::uint8_t> organiser = com_packet(0, "8110");
  organiser.back() = '0';  // a broken checksum: refused after its number was read
  append(&organiser, organiser_hand_shake());
  append(&organiser, ack_packet(4));
  append(&organiser, ack_packet(5));
  append(&organiser, ack_packet(6));
  append(&organiser, com_packet(5, "8811"));
  EXPECT_TRUE(run(organiser, file_with({}))) << console_.errors;
}

// Bytes that never make a packet, as from a line at another speed, end the
// wait for the call after a bound, with a message that says what to check.
TEST_F(UploadTest, EndlessNoiseBeforeTheCallEndsTheWait) {
  // Each byte is refused singly, so this is exactly the bound. The wait gives up before it asks
  // for another byte, and the message is the one for noise, not for a hang-up.
  const std::vector<std::uint8_t> noise(kRefusedBeforeCall, 'A');
  EXPECT_FALSE(run(noise, file_with({})));
  std::string expected = kWaiting;
  for (int i = 0; i < kRefusedBeforeCall; ++i) expected += "tarvo: unknown packet type (41)\n";
  expected +=
      "tarvo: no packet came through (waiting for the organiser's call): the line runs at "
      "another speed or is noisy; check the organiser's speed and the cable\n";
  EXPECT_EQ(console_.errors, expected);
  // Refused bytes draw no answer from the uploader.
  EXPECT_TRUE(log_.written.empty());
}

// The organiser falls silent at each point of the conversation: the upload
// ends with one line naming what it waited for.
TEST_F(UploadTest, ASilentOrganiserEndsTheUploadWithWhatWasAwaited) {
  std::vector<std::uint8_t> full = organiser_hand_shake();
  const std::size_t hand_shake_size = full.size();
  append(&full, ack_packet(4));  // 0010
  append(&full, ack_packet(5));  // 0200
  struct Case {
    std::size_t keep;  // bytes of the organiser's side that arrive
    const char* awaited;
  };
  const std::size_t call = can_packet(0, "0000").size();
  const std::size_t greeting = com_packet(1, "8110", bytes_of("10002015")).size();
  const std::size_t ack = ack_packet(0).size();
  // Each cut falls between two packets, and the text names the first one missing: call + greeting
  // + ack ends with the ACK of 8910, so COM 8111 is awaited next.
  const Case cases[] = {
      {call, "COM 8110"},
      {call + greeting, "the ACK of 8910"},
      {call + greeting + ack, "COM 8111"},
      {hand_shake_size - ack, "the ACK of 0900"},
      {hand_shake_size, "the ACK of 0010"},
      {hand_shake_size + ack, "the ACK of 0200"},
      {hand_shake_size + 2 * ack, "the ACK of 8201"},
  };
  // Makes the end of the bytes a silence that runs into silence_ms. The call is in each cut
  // because call_ms stays 0, and a wait for it would have no limit.
  silent_when_drained_ = true;
  limits_.silence_ms = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.awaited);
    console_.errors.clear();
    // With an empty file the dialogue goes from the ACK of 0200 straight to 8201, which the last
    // case relies on.
    EXPECT_FALSE(run({full.begin(), full.begin() + static_cast<std::ptrdiff_t>(c.keep)}, file_with({})));
    EXPECT_EQ(console_.errors, kWaiting + "tarvo: the organiser stopped answering (waiting for " + c.awaited +
                                   "); check the cable\n");
  }
}

// Once the organiser has given its closing answer the file is stored: a line
// that ends during the leave-taking does not fail the upload.
TEST_F(UploadTest, ALineThatEndsAfterTheClosingAnswerStillDelivers) {
  std::vector<std::uint8_t> organiser = organiser_hand_shake();
  append(&organiser, ack_packet(4));
  append(&organiser, ack_packet(5));
  append(&organiser, ack_packet(6));
  append(&organiser, com_packet(5, "8811"));
  EXPECT_TRUE(run(organiser, file_with({})));
  const std::size_t before_leaving = log_.written.size();
  console_ = {};
  // The ACK of the closing answer finds the line gone.
  testing::DriverLog log;
  DeviceOpener open = [&](std::string_view name, std::string*) {
    auto driver = std::make_unique<testing::FakeDriver>(&log, organiser);
    driver->write_limit = before_leaving - ack_packet(5).size() - can_packet(8, "0100").size();
    driver->write_failure = kHungUp;
    return open_link_device_on(std::string(name), std::move(driver), WakeUp::no, testing::test_host(&clock_));
  };
  EXPECT_TRUE(upload(kTelsodDialect, "aux", file_with({}), 38400, limits_, open, console_))
      << console_.errors;
  EXPECT_EQ(console_.errors, kWaiting);
}

TEST_F(UploadTest, AComInsteadOfTheCallEndsTheHandShakeWithNothingSent) {
  // An intact COM is not noise: it ends the wait for the call and then fails the type check in
  // hand_shake, ahead of the first ACK.
  EXPECT_FALSE(run(com_packet(0, "8110", bytes_of("10002015")), file_with({})));
  EXPECT_TRUE(log_.written.empty());
  EXPECT_EQ(console_.errors, kWaiting + "tarvo: initial hand-shake failed\n");
}

TEST_F(UploadTest, ANewSpeedIsSetOnlyAfterTheZeroNineHundredIsAcknowledged) {
  std::vector<std::uint8_t> organiser = organiser_hand_shake();
  organiser.resize(organiser.size() - 3);  // no ACK for "0900"
  EXPECT_FALSE(run(organiser, file_with({})));
  // Only the speed from opening is there: the wait for the ACK ends the hand-shake before it
  // reaches set_speed.
  EXPECT_EQ(log_.calls, std::vector<std::string>{"speed 9600"});
}

TEST_F(UploadTest, AnUnknownClosingAnswerFailsTheUpload) {
  std::vector<std::uint8_t> organiser = organiser_hand_shake();
  append(&organiser, ack_packet(4));
  append(&organiser, ack_packet(5));
  append(&organiser, ack_packet(6));
  // Intact as a packet, but neither of the two closing codes: transfer prints the code it got and
  // upload adds its own line.
  append(&organiser, com_packet(5, "8812"));
  EXPECT_FALSE(run(organiser, file_with({})));
  EXPECT_EQ(console_.errors, kWaiting + "tarvo: unexpected function (8812)\ntarvo: upload failed\n");
}

TEST_F(UploadTest, LinkAndFileFailures) {
  const DeviceOpener refused = [](std::string_view, std::string* reason) {
    *reason = "/dev/ttyUSB0: Permission denied";
    return nullptr;
  };
  EXPECT_FALSE(upload(kTelsodDialect, "COM9", "x", 38400, limits_, refused, console_));
  EXPECT_EQ(console_.errors, "tarvo: cannot open link (COM9)\ntarvo: /dev/ttyUSB0: Permission denied\n");
  console_.errors.clear();
  const std::string missing = ::testing::TempDir() + "/no-such-file.adi";
  EXPECT_FALSE(run({}, missing));
  EXPECT_EQ(console_.errors, missing + ": No such file or directory\n");
  EXPECT_EQ(console_.output, "");
}

TEST_F(UploadTest, AReadErrorIsNotTakenForTheEndOfTheFile) {
  testing::RecordingConsole console;
  // send_blocks is called directly and the driver has no bytes to give: the read must fail before
  // a packet is sent or awaited.
  PacketLink link(std::make_unique<LinkDevice>("aux", std::make_unique<testing::FakeDriver>(&log_),
                                               testing::test_host(&clock_)),
                  console);
  // A directory opens for reading but gives an error at the first read.
  dos::File directory(::open(::testing::TempDir().c_str(), O_RDONLY));
  ASSERT_TRUE(directory.is_open());
  std::string error;
  EXPECT_EQ(send_blocks(
                link, directory, "DIR", [](std::int32_t) {}, &error),
            BlocksOutcome::read_failed);
  EXPECT_EQ(error, "DIR: Is a directory");
  // No block went out that the organiser could take for the end of a whole file.
  EXPECT_TRUE(log_.written.empty());
}

}  // namespace
}  // namespace uplink
