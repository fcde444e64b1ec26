// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/drivers/serial_adapter.h"

#include <gtest/gtest.h>

#include "src/dos/scratch_directory.h"

namespace drivers {
namespace {

class SerialAdapterTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(scratch_.add_directory("by-id")); }

  // An adapter's entry (a link to its tty on a real host).
  void plug(const std::string& name) { ASSERT_TRUE(scratch_.add_file("by-id/" + name, "")); }
  std::string adapters() const { return scratch_ / "by-id"; }

  dos::ScratchDirectory scratch_;
  std::string port, notice, error;
};

// Two adapters would be an error without KOMDRV_PORT, so success shows that they play no part once
// it is set.
TEST_F(SerialAdapterTest, KomdrvPortWinsOverTheAdapters) {
  plug("usb-A");
  plug("usb-B");
  ASSERT_TRUE(choose_serial_port("/dev/ttyS1", adapters(), &port, &notice, &error));
  EXPECT_EQ(port, "/dev/ttyS1");
  EXPECT_EQ(notice, "");
}

TEST_F(SerialAdapterTest, TakesTheOneAdapterAndSaysWhich) {
  plug("usb-FTDI_FT232R_A1-if00-port0");
  // Unset and empty must act alike. The cast gives both list elements the same type, without which
  // the list's type cannot be deduced.
  for (const char* unset : {static_cast<const char*>(nullptr), ""}) {
    ASSERT_TRUE(choose_serial_port(unset, adapters(), &port, &notice, &error));
    EXPECT_EQ(port, adapters() + "/usb-FTDI_FT232R_A1-if00-port0");
    EXPECT_EQ(notice, "KOMDRV_PORT is not set; using the one serial adapter plugged in, " + port);
  }
}

TEST_F(SerialAdapterTest, NamesWhatItFoundWhenItCannotChoose) {
  EXPECT_FALSE(choose_serial_port(nullptr, adapters(), &port, &notice, &error));
  EXPECT_EQ(error, "no serial adapter plugged in (" + adapters() +
                       " lists none); plug in the cable or set KOMDRV_PORT to its port");
  // A directory that does not exist counts as one without adapters.
  EXPECT_FALSE(choose_serial_port(nullptr, scratch_ / "absent", &port, &notice, &error));
  EXPECT_NE(error.find("no serial adapter plugged in"), std::string::npos);
  // Plugged in as B, then A, but the message must list them by name.
  plug("usb-B");
  plug("usb-A");
  EXPECT_FALSE(choose_serial_port(nullptr, adapters(), &port, &notice, &error));
  EXPECT_EQ(error, "2 serial adapters plugged in (" + adapters() + "/usb-A, " + adapters() +
                       "/usb-B); set KOMDRV_PORT to the one of the cable");
}

}  // namespace
}  // namespace drivers
