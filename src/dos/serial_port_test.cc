// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/dos/serial_port.h"

#include <gtest/gtest.h>

#include <cstring>

#include "src/dos/pseudo_terminal.h"

namespace dos {
namespace {

// Runs SerialPort over a pseudo-terminal, so no hardware is needed. Each test starts with a fresh
// line: the port under test opens it by peer_path(), while line_ stays at the far end, where it
// sends and receives bytes and looks at the settings the port has put on the line. Bytes meant for
// a port must be sent after it is opened, since opening discards earlier input; closing it, by
// close() or the destructor, brings the old settings back.
class SerialPortTest : public ::testing::Test {
 protected:
  // A fatal failure here makes googletest skip the test body, so the tests use line_ without
  // checking it.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(open_pseudo_terminal(&line_, &error)) << error;
  }
  PseudoTerminal line_;
};

TEST_F(SerialPortTest, TakesTheLineRawAndPutsItBackAtClose) {
  LineSettings before;
  ASSERT_TRUE(line_.peer_settings(&before));
  EXPECT_FALSE(before.raw);
  {
    // The port's destructor restores the settings at the end of this block, so the last check has
    // to stand after it.
    SerialPort port;
    std::string error;
    ASSERT_TRUE(open_serial_port(line_.peer_path(), &port, &error)) << error;
    ASSERT_TRUE(port.set_speed(19200, &error)) << error;
    LineSettings during;
    ASSERT_TRUE(line_.peer_settings(&during));
    EXPECT_EQ(during, (LineSettings{true, true, 19200}));
    EXPECT_FALSE(line_.peer_settings_unchanged());
  }
  EXPECT_TRUE(line_.peer_settings_unchanged());
}

TEST_F(SerialPortTest, CheckFindsThePortWithoutTakingTheLine) {
  std::string error;
  // A pseudo-terminal's device class comes out as unknown, and the check refuses only a class
  // known to be other.
  EXPECT_TRUE(check_serial_port(line_.peer_path(), &error)) << error;
  EXPECT_TRUE(line_.peer_settings_unchanged());
  EXPECT_FALSE(check_serial_port("/dev/no-such-port", &error));
  EXPECT_EQ(error, "/dev/no-such-port: No such file or directory");
  EXPECT_FALSE(check_serial_port("/", &error));
  EXPECT_EQ(error, "/: not a terminal");
}

TEST_F(SerialPortTest, ASecondOpenIsRefusedWhileTheFirstHoldsThePort) {
  SerialPort first, second;
  std::string error;
  ASSERT_TRUE(open_serial_port(line_.peer_path(), &first, &error)) << error;
  // A flock belongs to the open file description, not to the process, so two opens within this one
  // program conflict as those of two programs would.
  EXPECT_FALSE(open_serial_port(line_.peer_path(), &second, &error));
  EXPECT_EQ(error, line_.peer_path() + ": in use by another program");
  first.close();
  EXPECT_TRUE(open_serial_port(line_.peer_path(), &second, &error)) << error;
}

TEST_F(SerialPortTest, EveryByteValuePassesUntranslatedBothWays) {
  SerialPort port;
  std::string error;
  ASSERT_TRUE(open_serial_port(line_.peer_path(), &port, &error)) << error;
  unsigned char all[256];
  // Among these are 0x03, 0x0d and 0x11, which a line that is not raw can take as an interrupt, a
  // newline or flow control.
  for (int i = 0; i < 256; ++i) all[i] = static_cast<unsigned char>(i);
  ASSERT_TRUE(line_.write_all(all, sizeof all));
  unsigned char got[256];
  std::size_t n = 0;
  // One read may bring only part of the 256 bytes. A second of silence ends the loop, and the
  // count check after it then fails.
  while (n < sizeof got && port.wait_readable(1000)) {
    const std::ptrdiff_t r = port.read_some(got + n, sizeof got - n);
    ASSERT_GE(r, 0);
    n += static_cast<std::size_t>(r);
  }
  ASSERT_EQ(n, sizeof got);
  EXPECT_EQ(0, std::memcmp(all, got, sizeof all));

  ASSERT_TRUE(port.wait_writable(1000));
  ASSERT_EQ(port.write_some(all, sizeof all), 256);
  n = 0;
  while (n < sizeof got && line_.wait_readable(1000)) {
    const std::ptrdiff_t r = line_.read_some(got + n, sizeof got - n);
    ASSERT_GE(r, 0);
    n += static_cast<std::size_t>(r);
  }
  ASSERT_EQ(n, sizeof got);
  EXPECT_EQ(0, std::memcmp(all, got, sizeof all));
}

TEST_F(SerialPortTest, BytesThatArrivedBeforeTheOpeningAreDiscarded) {
  // Nobody has the line open yet: what the far end sends now waits in the
  // line's buffer, as a stale call would.
  ASSERT_EQ(line_.write_some("stale", 5), 5);
  SerialPort port;
  std::string error;
  ASSERT_TRUE(open_serial_port(line_.peer_path(), &port, &error)) << error;
  ASSERT_TRUE(line_.write_all("fresh", 5));
  std::string got;
  char buffer[16];
  // Stale bytes that survived the opening would come out first, so got would begin with them and
  // the comparison would fail.
  while (got.size() < 5 && port.wait_readable(1000)) {
    const std::ptrdiff_t r = port.read_some(buffer, sizeof buffer);
    ASSERT_GE(r, 0);
    got.append(buffer, static_cast<std::size_t>(r));
  }
  EXPECT_EQ(got, "fresh");
}

TEST_F(SerialPortTest, BytesLeftUnreadAtTheCloseAreNotEchoedBack) {
  // The settings put back at the close echo what arrives (a fresh terminal's
  // do); bytes that came for this program and were never read must not go
  // back to the far end as an echo once they are processed.
  for (int round = 0; round < 200; ++round) {
    SerialPort port;
    std::string error;
    ASSERT_TRUE(open_serial_port(line_.peer_path(), &port, &error)) << error;
    // The literal is split after \x01 because a hex escape takes in every hex digit that follows
    // it.
    ASSERT_TRUE(
        line_.write_all("\x01"
                        "0004811"
                        "1CA",
                        10));
    port.close();
    char echo[4096];
    std::ptrdiff_t n = 0;
    if (line_.wait_readable(5)) n = line_.read_some(echo, sizeof echo);
    // Only a positive count means an echo; silence leaves n at 0, and a failed read is no echo
    // either.
    ASSERT_LE(n, 0) << "round " << round << ": " << n << " bytes echoed";
  }
}

TEST_F(SerialPortTest, ModemLinesAreRefusedOnAPseudoTerminalWithoutHarm) {
  SerialPort port;
  std::string error;
  ASSERT_TRUE(open_serial_port(line_.peer_path(), &port, &error)) << error;
  // Here raise is TIOCM_RTS and drop is TIOCM_DTR, so both ioctls are tried, the second even after
  // the first has failed.
  EXPECT_FALSE(port.set_modem_lines(false, true));
  const unsigned char byte = 'x';
  EXPECT_EQ(port.write_some(&byte, 1), 1);
}

TEST_F(SerialPortTest, ReadsNothingWithoutWaitingAndSeesAHangUp) {
  SerialPort port;
  std::string error;
  ASSERT_TRUE(open_serial_port(line_.peer_path(), &port, &error)) << error;
  unsigned char buffer[8];
  EXPECT_FALSE(port.wait_readable(10));
  EXPECT_EQ(port.read_some(buffer, sizeof buffer), 0);
  line_ = PseudoTerminal();  // the far end goes away
  // poll reports a hang-up whatever events were asked for, so the wait ends with true although no
  // byte is there.
  EXPECT_TRUE(port.wait_readable(1000));
  EXPECT_EQ(port.read_some(buffer, sizeof buffer), -1);
}

TEST_F(SerialPortTest, RefusesWhatIsNoSerialPortAndUnknownSpeeds) {
  SerialPort port;
  std::string error;
  EXPECT_FALSE(open_serial_port("/dev/null", &port, &error));
  EXPECT_EQ(error, "/dev/null: not a terminal");
  EXPECT_FALSE(open_serial_port("/nonexistent/ttyS9", &port, &error));
  EXPECT_EQ(error, "/nonexistent/ttyS9: No such file or directory");
  ASSERT_TRUE(open_serial_port(line_.peer_path(), &port, &error)) << error;
  // The rate is refused before termios is touched, so the open port can still take 4800
  // afterwards.
  EXPECT_FALSE(port.set_speed(12345, &error));
  EXPECT_TRUE(port.set_speed(4800, &error));
}

}  // namespace
}  // namespace dos
