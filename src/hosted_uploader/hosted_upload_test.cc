// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/hosted_uploader/hosted_upload.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "src/common/exit_status.h"
#include "src/dos/scratch_directory.h"
#include "src/link/fake_driver.h"
#include "src/link/packet_bytes.h"

namespace hosted_uploader {
namespace {

using uplink::ack_packet;
using uplink::can_packet;
using uplink::com_packet;
using uplink::testing::bytes_of;

// The organiser's packets for a whole run over a file that fits into one DATA
// packet (or an empty one), in the order the uploader reads them. Each ACK
// names the uploader's packet it answers.
struct Organiser {
  bool empty_file = false;
  std::string closing = "8811";

  std::vector<std::vector<std::uint8_t>> packets() const {
    const std::uint8_t end = empty_file ? 0x06 : 0x07;  // the sequence number of "8201"
    return {
        can_packet(0x00, "0000"),
        com_packet(0x01, "8110", bytes_of("10002015")),
        ack_packet(0x00),  // 8910
        com_packet(0x02, "8111"),
        ack_packet(0x01),  // 8911
        com_packet(0x03, "8112"),
        ack_packet(0x02),  // 8912
        com_packet(0x04, "8100"),
        ack_packet(0x03),  // 0900
        ack_packet(0x04),  // 0010
        ack_packet(0x05),  // 0200
        ack_packet(end),   // 8201
        com_packet(0x05, closing),
        ack_packet(static_cast<std::uint8_t>(end + 1)),  // CAN 0100
    };
  }
};

// What TELSOP says when the line fails, and once it waits for the call.
const std::string kLineFailed = "tarvo: the line was hung up (cable unplugged?)\n";
const std::string kWaiting =
    "tarvo: waiting for the organiser to call on aux; set it to receive an add-in; Ctrl-C gives "
    "up\n";

// Indices into Organiser::packets() where a broken-off organiser stops.
constexpr std::size_t kAfterCall = 1;
constexpr std::size_t kBeforeDesignationAck = 9;
constexpr std::size_t kBeforeCanAck = 13;

std::vector<std::uint8_t> joined(const std::vector<std::vector<std::uint8_t>>& packets, std::size_t count) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < count && i < packets.size(); ++i) {
    bytes.insert(bytes.end(), packets[i].begin(), packets[i].end());
  }
  return bytes;
}

// TELSOP over a fake line on which the organiser's bytes are queued; when they
// run out the line fails, as when the organiser hangs up.
class HostedUploadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.add_file("MEMO.ADI", std::string(100, 'x')));
    ASSERT_TRUE(scratch_.add_file("EMPTY.ADI", ""));
  }

  int run(const std::vector<std::string>& words, std::vector<std::uint8_t> organiser) {
    const uplink::DeviceOpener opener = [&](std::string_view name, std::string*) {
      opened.emplace_back(name);
      auto driver = std::make_unique<uplink::testing::FakeDriver>(&log, organiser);
      driver->silent_when_drained = silent_when_drained;
      return uplink::open_link_device_on(std::string(name), std::move(driver), uplink::WakeUp::no,
                                         uplink::testing::test_host(&clock_));
    };
    return run_telsop(words, opener, console, variables);
  }
  int run_whole(const std::vector<std::string>& words, const Organiser& organiser = {}) {
    const auto packets = organiser.packets();
    return run(words, joined(packets, packets.size()));
  }

  std::string memo() const { return scratch_ / "MEMO.ADI"; }

  dos::ScratchDirectory scratch_;
  uplink::testing::SteppingClock clock_;
  uplink::testing::DriverLog log;
  uplink::testing::RecordingConsole console;
  std::vector<std::string> opened;
  bool silent_when_drained = false;  // else the line hangs up once drained
  uplink::LimitVariables variables;
};

TEST_F(HostedUploadTest, NormalRunAnnouncesTheFileAndEndsWithAnAcknowledgedLeaveTaking) {
  EXPECT_EQ(run_whole({memo()}), common::kStatusDone);
  EXPECT_EQ(console.output,
            "Ready to Send\nSending: " + memo() + "\n\rsent: 100 \nSending done: " + memo() + "\n");
  EXPECT_EQ(console.errors, kWaiting);
  EXPECT_EQ(opened, std::vector<std::string>{"aux"});
  // No wake-up sequence: the speed is set at opening and after the hand-shake,
  // and no line control is called.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"speed 9600", "speed 38400"}));
  const std::vector<std::uint8_t> leave = can_packet(0x08, "0100");
  ASSERT_GE(log.written.size(), leave.size());
  EXPECT_TRUE(std::equal(leave.begin(), leave.end(), log.written.end() - leave.size()));
}

TEST_F(HostedUploadTest, EmptyFileSendsNoBlockAndNoProgressLine) {
  const std::string empty = scratch_ / "EMPTY.ADI";
  Organiser organiser;
  organiser.empty_file = true;
  EXPECT_EQ(run_whole({empty}, organiser), common::kStatusDone);
  EXPECT_EQ(console.output, "Ready to Send\nSending: " + empty + "\n\nSending done: " + empty + "\n");
  EXPECT_EQ(console.errors, kWaiting);
}

// Once the closing answer has come the file is stored: an organiser that
// hangs up, or says nothing more, leaves the leave-taking unanswered, and
// TELSOP waits for it no longer than its limit.
TEST_F(HostedUploadTest, UnansweredLeaveTakingIsReportedAndTheUploadStillCounts) {
  for (const bool silent : {false, true}) {
    SCOPED_TRACE(silent ? "silent" : "hung up");
    console = {};
    silent_when_drained = silent;
    variables.silence = "1";  // the farewell's own limit, 2 s, is longer
    const auto packets = Organiser{}.packets();
    EXPECT_EQ(run({memo()}, joined(packets, kBeforeCanAck)), common::kStatusDone);
    EXPECT_EQ(console.errors, kWaiting + "tarvo: receive ack failed for can\n");
    EXPECT_TRUE(console.output.ends_with("\nSending done: " + memo() + "\n"));
  }
}

// The dialogue's failures have no message of TELSOP's own, only the packet
// layer's; the status says it.
TEST_F(HostedUploadTest, FailuresOfTheDialogueAreSilentAndEndWithStatus3) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> organiser;
    std::string output;
    std::string errors;
  };
  const auto packets = Organiser{}.packets();
  Organiser wrong_closing;
  wrong_closing.closing = "8812";
  const auto closing_packets = wrong_closing.packets();
  const std::string sending = "Ready to Send\nSending: " + memo() + "\n\rsent: 100 ";
  const Case cases[] = {
      {"organiser breaks off in the hand-shake", joined(packets, kAfterCall), "Ready to Send\n", kLineFailed},
      {"a COM packet instead of the call", com_packet(0x00, "8110", bytes_of("10002015")), "Ready to Send\n",
       ""},
      {"designation unacknowledged", joined(packets, kBeforeDesignationAck), "Ready to Send\n", kLineFailed},
      {"closing answer other than 8811 and 8810", joined(closing_packets, closing_packets.size()), sending,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    console = {};
    EXPECT_EQ(run({memo()}, c.organiser), common::kStatusUploadFailed);
    EXPECT_EQ(console.output, c.output);
    EXPECT_EQ(console.errors, kWaiting + c.errors);
  }
}

TEST_F(HostedUploadTest, AnUnacknowledgedLapIsReportedAndEndsWithStatus3) {
  // Thirteen full blocks: the lap comes after the twelfth, and the organiser,
  // gone after acknowledging "0200", never answers it.
  ASSERT_TRUE(scratch_.add_file("LONG.ADI", std::string(13 * 512, 'x')));
  const std::string path = scratch_ / "LONG.ADI";
  constexpr std::size_t kUpToStartAck = 11;
  EXPECT_EQ(run({path}, joined(Organiser{}.packets(), kUpToStartAck)), common::kStatusUploadFailed);
  std::string progress;
  for (int block = 1; block <= 12; ++block) progress += "\rsent: " + std::to_string(512 * block) + " ";
  EXPECT_EQ(console.output, "Ready to Send\nSending: " + path + "\n" + progress);
  EXPECT_EQ(console.errors, kWaiting + kLineFailed);
}

TEST_F(HostedUploadTest, ClosingAnswer8810CountsAsSuccess) {
  Organiser organiser;
  organiser.closing = "8810";
  EXPECT_EQ(run_whole({memo()}, organiser), common::kStatusDone);
  EXPECT_EQ(console.errors, kWaiting);
}

TEST_F(HostedUploadTest, LinkOrFileThatCannotBeOpenedIsReportedWithStatus3) {
  const uplink::DeviceOpener none = [](std::string_view, std::string* reason) {
    *reason = "COM9: no loaded driver provides this device";
    return nullptr;
  };
  EXPECT_EQ(run_telsop({"-dCOM9", memo()}, none, console), common::kStatusUploadFailed);
  EXPECT_EQ(console.errors,
            "tarvo: cannot open link (COM9)\ntarvo: COM9: no loaded driver provides this device\n");

  console = {};
  const std::string missing = scratch_ / "NONE*.ADI";
  EXPECT_EQ(run_whole({missing}), common::kStatusUploadFailed);
  EXPECT_EQ(console.errors, missing + ": No such file or directory\n");
  EXPECT_EQ(console.output, "");
}

// Only the low 16 bits of the -s number count, taken as unsigned.
TEST_F(HostedUploadTest, SpeedIsSixteenBitsWide) {
  struct Case {
    const char* word;
    const char* message;
    const char* switched_to;
  };
  const Case cases[] = {
      {"-s65536", "tarvo: invalid speed 0dbps. 38400bps was selected\n", "speed 38400"},
      {"-s103936", "", "speed 38400"},  // 38400 + 65536
      {"-s-1", "tarvo: invalid speed 65535dbps. 38400bps was selected\n", "speed 38400"},
      {"-s84736", "", "speed 19200"},  // 19200 + 65536
      {"-s12345", "tarvo: invalid speed 12345dbps. 38400bps was selected\n", "speed 38400"},
      {"-s99999999999", "tarvo: invalid speed 65535dbps. 38400bps was selected\n", "speed 38400"},
      {"-s4800", "", "speed 4800"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    console = {};
    log = {};
    EXPECT_EQ(run_whole({c.word, memo()}), common::kStatusDone);
    EXPECT_EQ(console.errors, std::string(c.message) + kWaiting);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"speed 9600", c.switched_to}));
  }
}

TEST_F(HostedUploadTest, UsageLineAloneOnStandardError) {
  struct Case {
    std::vector<std::string> words;
    int status;
    std::string errors;
  };
  const std::string usage = "Usage: telso [-dDEVICE] [-sSPEED] file_name\n";
  const Case cases[] = {
      {{"-h"}, common::kStatusDone, usage},
      {{"-v", "-x"}, common::kStatusDone, usage},
      {{}, common::kStatusDone, usage},
      {{"-s-1"}, common::kStatusDone, "tarvo: invalid speed 65535dbps. 38400bps was selected\n" + usage},
      {{"-s"}, common::kStatusOptionError, "tarvo: argument required\n"},
      {{"-d", "x"}, common::kStatusOptionError, "tarvo: argument required\n"},
      {{"-H"}, common::kStatusOptionError, "tarvo: unknown option -H\n"},
  };
  for (const Case& c : cases) {
    console = {};
    EXPECT_EQ(run_whole(c.words), c.status);
    EXPECT_EQ(console.errors, c.errors);
    EXPECT_EQ(console.output, "");
    EXPECT_TRUE(opened.empty());
  }
}

}  // namespace
}  // namespace hosted_uploader
