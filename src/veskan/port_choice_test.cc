// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/veskan/port_choice.h"

#include <gtest/gtest.h>

namespace veskan {
namespace {

// Runs choose_port() over a table that takes its sources away one by one: first the given name,
// then the variable, leaving the list of ports to decide. The lists hold one, no and two ports,
// and only the single one is accepted.
TEST(PortChoice, NamedThenVariableThenTheOnlyOne) {
  dos::SerialPortInfo a, b;
  a.name = "/dev/serial/by-id/usb-a";
  b.name = "/dev/ttyS0";
  struct Case {
    std::string given, variable;
    std::vector<dos::SerialPortInfo> ports;
    std::string port;   // empty: refused
    std::string error;  // a piece of the message
  };
  const std::vector<Case> cases = {
      {"/dev/ttyACM0", "/dev/ttyUSB1", {a, b}, "/dev/ttyACM0", ""},
      {"", "/dev/ttyUSB1", {a, b}, "/dev/ttyUSB1", ""},
      {"", "", {a}, "/dev/serial/by-id/usb-a", ""},
      {"", "", {}, "", "no serial port found"},
      {"", "", {a, b}, "", "several serial ports (/dev/serial/by-id/usb-a, /dev/ttyS0)"},
  };
  for (const Case& c : cases) {
    std::string port, error;
    // The row's port serves twice: being empty it expects a refusal, and the next check then
    // requires that `port` was left untouched.
    EXPECT_EQ(choose_port(c.given, c.variable, c.ports, &port, &error), !c.port.empty()) << c.port;
    EXPECT_EQ(port, c.port);
    if (!c.error.empty()) {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

}  // namespace
}  // namespace veskan
