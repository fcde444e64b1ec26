// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/link/link_device.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "src/dos/break_key.h"
#include "src/dos/scratch_directory.h"
#include "src/link/fake_driver.h"

namespace uplink {
namespace {

using testing::DriverLog;
using testing::FakeDriver;
using testing::SteppingClock;

// Puts a "pause" into the driver log for every pause the link makes: a run of
// clock readings between two driver calls.
class LoggingClock : public dos::Clock {
 public:
  explicit LoggingClock(DriverLog* log) : log_(log) {}
  dos::TimeOfDay now() override {
    if (log_->calls.empty() || log_->calls.back() != "pause") log_->calls.push_back("pause");
    return steps_.now();
  }

 private:
  DriverLog* log_;
  SteppingClock steps_;
};

TEST(LinkDeviceTest, OpeningSetsNineThousandSixHundredAndWakesTheOrganiser) {
  DriverLog log;
  LoggingClock clock(&log);
  open_link_device_on("aux", std::make_unique<FakeDriver>(&log), WakeUp::yes, testing::test_host(&clock));
  const std::vector<std::string> expected = {"speed 9600", "line 2", "pause", "line 3", "pause", "line 2",
                                             "pause",      "line 3", "pause", "line 2", "pause", "line 3"};
  EXPECT_EQ(log.calls, expected);
  EXPECT_TRUE(log.written.empty());
}

TEST(LinkDeviceTest, OpeningWithoutWakeUpOnlySetsTheSpeed) {
  DriverLog log;
  LoggingClock clock(&log);
  open_link_device_on("aux", std::make_unique<FakeDriver>(&log), WakeUp::no, testing::test_host(&clock));
  EXPECT_EQ(log.calls, std::vector<std::string>{"speed 9600"});
}

TEST(LinkDeviceTest, EachPauseLastsATenthOnTheClock) {
  DriverLog log;
  SteppingClock clock;
  open_link_device_on("aux", std::make_unique<FakeDriver>(&log), WakeUp::yes, testing::test_host(&clock));
  // Five pauses, each reading the start and then ten steps of a hundredth.
  EXPECT_EQ(clock.readings, 5 * 11);
}

TEST(LinkDeviceTest, OnlyTheFourSpeedsArePassedOn) {
  struct Case {
    std::uint16_t asked;
    const char* set;
  };
  const Case cases[] = {{4800, "speed 4800"},   {9600, "speed 9600"},  {19200, "speed 19200"},
                        {38400, "speed 38400"}, {57600, "speed 9600"}, {0, "speed 9600"},
                        {2400, "speed 9600"}};
  for (const Case& c : cases) {
    DriverLog log;
    SteppingClock clock;
    LinkDevice device("aux", std::make_unique<FakeDriver>(&log), testing::test_host(&clock));
    device.set_speed(c.asked);
    EXPECT_EQ(log.calls, std::vector<std::string>{c.set}) << c.asked;
  }
}

TEST(LinkDeviceTest, ReadingNothingReturnsAtOnce) {
  DriverLog log;
  SteppingClock clock;
  LinkDevice device("aux", std::make_unique<FakeDriver>(&log), testing::test_host(&clock));
  std::uint8_t buffer[1];
  EXPECT_EQ(device.read_bytes(buffer, 0), 0);
  EXPECT_EQ(log.read_calls, 0);
}

TEST(LinkDeviceTest, ReadsWaitThroughAnIdleLineAndTakeRuns) {
  DriverLog log;
  SteppingClock clock;
  auto driver = std::make_unique<FakeDriver>(&log, testing::bytes_of("0123456789"));
  driver->idle_polls = 3;
  driver->run_limit = 4;
  LinkDevice device("aux", std::move(driver), testing::test_host(&clock));
  std::uint8_t buffer[10];
  ASSERT_EQ(device.read_bytes(buffer, 10), 10);
  EXPECT_EQ(std::string(buffer, buffer + 10), "0123456789");
  EXPECT_EQ(log.read_calls, 3);  // runs of 4, 4 and 2 bytes
}

// A packet is read field by field; the bytes that came with the first field
// serve the fields after it, in order, without asking the driver again.
TEST(LinkDeviceTest, AReadTakesWhatTheLineHasAndKeepsTheRestForTheNextReads) {
  DriverLog log;
  SteppingClock clock;
  // An ACK and the start of a COM packet, all on the line at once.
  const std::vector<std::uint8_t> line = {0x06, '4', 'A', 0x01, '0', '5'};
  LinkDevice device("aux", std::make_unique<FakeDriver>(&log, line), testing::test_host(&clock));
  std::vector<std::uint8_t> got;
  for (const std::size_t n : {1, 2, 1, 2}) {
    std::uint8_t buffer[2];
    ASSERT_EQ(device.read_bytes(buffer, n), static_cast<std::ptrdiff_t>(n));
    got.insert(got.end(), buffer, buffer + n);
  }
  EXPECT_EQ(got, line);
  EXPECT_EQ(log.read_calls, 1);
  // Only once they are all taken is the line asked again (it has hung up).
  std::uint8_t buffer[1];
  EXPECT_THROW(device.read_bytes(buffer, 1), LineLost);
  EXPECT_EQ(log.read_calls, 2);
}

TEST(LinkDeviceTest, WritesMoveRunsUntilAllHaveGone) {
  DriverLog log;
  SteppingClock clock;
  auto driver = std::make_unique<FakeDriver>(&log);
  driver->run_limit = 3;
  LinkDevice device("aux", std::move(driver), testing::test_host(&clock));
  const auto bytes = testing::bytes_of("abcdefgh");
  EXPECT_EQ(device.write_bytes(bytes.data(), bytes.size()), 8);
  EXPECT_EQ(log.written, bytes);
  EXPECT_EQ(log.write_calls, 3);
}

TEST(LinkDeviceTest, AFailedLineStaysFailed) {
  DriverLog log;
  SteppingClock clock;
  auto driver = std::make_unique<FakeDriver>(&log, testing::bytes_of("ab"));
  driver->write_limit = 2;
  driver->write_failure = kHungUp;
  LinkDevice device("aux", std::move(driver), testing::test_host(&clock));
  std::uint8_t buffer[4];
  EXPECT_THROW(device.read_bytes(buffer, 4), LineLost);
  // A failed line stays failed, without asking the driver again.
  const int reads = log.read_calls;
  EXPECT_THROW(device.read_bytes(buffer, 1), LineLost);
  EXPECT_EQ(log.read_calls, reads);
  const auto bytes = testing::bytes_of("abcd");
  EXPECT_THROW(device.write_bytes(bytes.data(), 4), LineLost);
}

// The silence limit counts from the last byte that came, not from the start
// of the read: a slow line is not a silent one.
TEST(LinkDeviceTest, TheSilenceLimitCountsFromTheLastByte) {
  DriverLog log;
  SteppingClock clock;
  auto driver = std::make_unique<FakeDriver>(&log, testing::bytes_of("abc"));
  FakeDriver* fake = driver.get();
  driver->run_limit = 1;
  driver->silent_when_drained = true;
  LinkDevice device("aux", std::move(driver), testing::test_host(&clock));
  // The test host's clock moves 50 ms at each reading: 15 idle polls lie
  // between two bytes, 750 ms, each gap within a limit of one second.
  device.set_silence_limit(1000);
  std::uint8_t buffer[4];
  fake->idle_polls = 15;
  EXPECT_EQ(device.read_bytes(buffer, 1), 1);
  fake->idle_polls = 15;
  EXPECT_EQ(device.read_bytes(buffer, 1), 1);
  try {
    device.read_bytes(buffer, 2);
    ADD_FAILURE() << "a silent line gave its bytes";
  } catch (const LineLost& lost) {
    EXPECT_EQ(lost.fault, LineFault::silent);
  }
  // Without a limit a read waits as long as the line is silent.
  device.set_silence_limit(0);
  fake->idle_polls = 100;
  fake->add_input(testing::bytes_of("d"));
  EXPECT_EQ(device.read_bytes(buffer, 1), 1);
}

// The limit once a byte has come: the wait for the call is endless while the
// line says nothing, and held to the answers' limit once it has said anything.
TEST(LinkDeviceTest, TheLimitOnceHeardTakesOverAfterTheFirstByte) {
  DriverLog log;
  SteppingClock clock;
  auto driver = std::make_unique<FakeDriver>(&log, testing::bytes_of(""));
  FakeDriver* fake = driver.get();
  driver->silent_when_drained = true;
  LinkDevice device("aux", std::move(driver), testing::test_host(&clock));
  device.set_silence_limit(0, 1000);
  std::uint8_t buffer[2];
  // 100 idle polls, five seconds: silent from the start, the wait goes on.
  fake->idle_polls = 100;
  fake->add_input(testing::bytes_of("x"));
  EXPECT_EQ(device.read_bytes(buffer, 1), 1);
  EXPECT_TRUE(device.heard());
  try {
    device.read_bytes(buffer, 1);
    ADD_FAILURE() << "the line stayed silent after a byte, and the wait went on";
  } catch (const LineLost& lost) {
    EXPECT_EQ(lost.fault, LineFault::silent);
  }
  // A new limit starts unheard.
  device.set_silence_limit(0, 1000);
  EXPECT_FALSE(device.heard());
}

// A failed or broken-off link drops what it has not sent, rather than wait
// for it; only a link that finished well lets its last bytes go out.
TEST(LinkDeviceTest, OutputIsDroppedUnlessTheConversationFinished) {
  for (const bool finished : {false, true}) {
    DriverLog log;
    SteppingClock clock;
    {
      LinkDevice device("aux", std::make_unique<FakeDriver>(&log), testing::test_host(&clock));
      if (finished) device.finish();
    }
    EXPECT_EQ(log.output_discarded, finished ? 0 : 1);
  }
}

TEST(LinkDeviceTest, TheBreakKeyEndsAWaitOnASilentLine) {
  DriverLog log;
  SteppingClock clock;
  auto driver = std::make_unique<FakeDriver>(&log);
  driver->idle_polls = 1000000;
  LinkHost host = testing::test_host(&clock);
  int checks = 0;
  host.break_pressed = [&] { return ++checks == 5; };
  LinkDevice device("aux", std::move(driver), host);
  std::uint8_t buffer[1];
  EXPECT_THROW(device.read_bytes(buffer, 1), dos::BreakPressed);
  EXPECT_EQ(checks, 5);
}

TEST(LinkDeviceTest, ANameThatNoDriverProvidesAndThatIsNoPathDoesNotOpen) {
  const dos::ScratchDirectory scratch;
  ::setenv("KIT_DEVICE_REGISTRY", (scratch / "no-such-registry").c_str(), 1);
  std::string error;
  EXPECT_EQ(open_link_device("aux", WakeUp::yes, &error), nullptr);
  EXPECT_NE(error.find("aux"), std::string::npos);
  EXPECT_EQ(open_link_device("COM2", WakeUp::yes, &error), nullptr);
  EXPECT_EQ(open_link_device("/nonexistent/ttyUSB9", WakeUp::yes, &error), nullptr);
  EXPECT_NE(error.find("/nonexistent/ttyUSB9"), std::string::npos);
  ::unsetenv("KIT_DEVICE_REGISTRY");
}

}  // namespace
}  // namespace uplink
