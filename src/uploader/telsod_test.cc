// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/uploader/telsod.h"

#include <gtest/gtest.h>

#include "src/common/exit_status.h"
#include "src/dos/scratch_directory.h"
#include "src/link/fake_driver.h"
#include "src/link/packet_bytes.h"
#include "src/link/run_uploader.h"

namespace uploader {
namespace {

// A device opener that records the names asked for and opens none.
struct NoDevice {
  // Names are kept in the order they are asked for. The tests compare the whole vector, so a
  // second attempt to open a device fails a case just as a wrong name does.
  std::vector<std::string> asked;
  // The returned function holds a pointer to this object, so the NoDevice must outlive it. It
  // gives back a null device and leaves the error text unwritten.
  uplink::DeviceOpener opener() {
    return [this](std::string_view name, std::string*) {
      asked.emplace_back(name);
      return std::unique_ptr<uplink::LinkDevice>();
    };
  }
};

// Each row runs one command line through run() with a device opener that opens nothing, so no row
// gets past "cannot open link". An empty `opened` shows that run() ended without asking for a
// device.
TEST(TelsodTest, StatusesOutputsAndTheSpeedCheck) {
  struct Case {
    std::vector<std::string> words;
    int status;
    std::string out;
    std::string err;
    std::vector<std::string> opened;
  };
  const std::string usage = kUsageText;
  // An unusable speed is only a warning: "-s-1" still goes on to ask for COM2, and "-s9600x"
  // passes without one. A bad time limit is an error that ends the run before a device is asked
  // for: 1.5 and 0 are accepted, while 1.2345, 86401 and -1 are refused. Without -d the name asked
  // for is "aux".
  const Case cases[] = {
      {{}, common::kStatusDone, usage, "", {}},
      {{"-h"}, common::kStatusDone, usage, "", {}},
      {{"-vx", "-Q"}, common::kStatusDone, usage, "", {}},
      {{"-s"}, common::kStatusOptionError, "", "tarvo: argument required\n", {}},
      {{"-H", "f"}, common::kStatusOptionError, "", "tarvo: unknown option -H\n", {}},
      {{"-s12345"}, common::kStatusDone, usage, "tarvo: invalid speed 12345bps. 38400bps was selected\n", {}},
      {{"-s-1", "-dCOM2", "f"},
       common::kStatusUploadFailed,
       "",
       "tarvo: invalid speed -1bps. 38400bps was selected\ntarvo: cannot open link (COM2)\n",
       {"COM2"}},
      {{"-s9600x", "f", "g"}, common::kStatusUploadFailed, "", "tarvo: cannot open link (aux)\n", {"aux"}},
      {{"-t", "f"}, common::kStatusOptionError, "", "tarvo: argument required\n", {}},
      {{"-w"}, common::kStatusOptionError, "", "tarvo: argument required\n", {}},
      {{"-t1.5", "-w0", "f"}, common::kStatusUploadFailed, "", "tarvo: cannot open link (aux)\n", {"aux"}},
      {{"-tx", "f"}, common::kStatusOptionError, "", "tarvo: invalid time limit -tx\n", {}},
      {{"-w-1", "f"}, common::kStatusOptionError, "", "tarvo: invalid time limit -w-1\n", {}},
      {{"-t1.2345", "f"}, common::kStatusOptionError, "", "tarvo: invalid time limit -t1.2345\n", {}},
      {{"-t86401", "f"}, common::kStatusOptionError, "", "tarvo: invalid time limit -t86401\n", {}},
  };
  for (const Case& c : cases) {
    // The recorders are made anew for each row, since both gather what they are given and the
    // checks compare their full contents.
    NoDevice devices;
    uplink::testing::RecordingConsole console;
    const std::string words = ::testing::PrintToString(c.words);
    EXPECT_EQ(run(c.words, devices.opener(), console), c.status) << words;
    EXPECT_EQ(console.output, c.out) << words;
    EXPECT_EQ(console.errors, c.err) << words;
    EXPECT_EQ(devices.asked, c.opened) << words;
  }
}

TEST(TelsodTest, ALineThatTakesTooFewBytesEndsWithStatus2) {
  // The organiser calls; the line then refuses the uploader's answer.
  uplink::testing::DriverLog log;
  // The clock, like the log and the console, must outlive the opener and the device made from it,
  // which work through their addresses.
  uplink::testing::SteppingClock clock;
  uplink::testing::RecordingConsole console;
  const uplink::DeviceOpener opener = [&](std::string_view name, std::string*) {
    auto driver = std::make_unique<uplink::testing::FakeDriver>(&log, uplink::can_packet(0x00, "0000"));
    // The limit has to be set before the driver is moved into the device on the next line; after
    // that `driver` is null.
    driver->write_limit = 1;
    return uplink::open_link_device_on(std::string(name), std::move(driver), uplink::WakeUp::no,
                                       uplink::testing::test_host(&clock));
  };
  dos::ScratchDirectory scratch;
  ASSERT_TRUE(scratch.add_file("MEMO.ADI", "x"));
  const std::string file = scratch / "MEMO.ADI";
  // The status checked is the one run_uploader() hands back for the call inside it, not what run()
  // itself returns.
  EXPECT_EQ(uplink::run_uploader([&] { return run({file}, opener, console); }), 2);
  // The waiting line comes first, which shows that the link was opened and that the run failed
  // later, while sending.
  EXPECT_EQ(console.errors,
            "tarvo: waiting for the organiser to call on aux; set it to receive an add-in; Ctrl-C "
            "gives up\ntarvo: sent unexpected size packet\n");
}

// The limit variables set what no option sets; a value that is no time limit
// is an error before the link is touched.
TEST(TelsodTest, TheLimitVariables) {
  struct Case {
    uplink::LimitVariables variables;
    int status;
    std::string err;
  };
  // The expected messages show which member is which: the first is TELSO_TIMEOUT, the second
  // TELSO_CALL_TIMEOUT. "1e3" is refused although it could be read as a number. A row that ends
  // with "cannot open link" had its limits accepted.
  const Case cases[] = {
      {{"5", "60"}, common::kStatusUploadFailed, "tarvo: cannot open link (aux)\n"},
      {{"", nullptr}, common::kStatusUploadFailed, "tarvo: cannot open link (aux)\n"},
      {{"soon", nullptr}, common::kStatusOptionError, "tarvo: invalid time limit TELSO_TIMEOUT=soon\n"},
      {{nullptr, "1e3"}, common::kStatusOptionError, "tarvo: invalid time limit TELSO_CALL_TIMEOUT=1e3\n"},
  };
  for (const Case& c : cases) {
    NoDevice devices;
    uplink::testing::RecordingConsole console;
    EXPECT_EQ(run({"f"}, devices.opener(), console, c.variables), c.status) << c.err;
    EXPECT_EQ(console.errors, c.err);
  }
}

TEST(TelsodTest, TheUsageTextHeaderNamesTheModel) {
  const std::string usage = kUsageText;
  // Searching backwards from position 0 can match only at the very start, so this tests that the
  // text begins with a line end and "# ".
  EXPECT_EQ(usage.rfind("\n# ", 0), 0u);
  EXPECT_NE(usage.find("JW360"), std::string::npos);
  EXPECT_NE(usage.find("\n\nUsage: telso [-dDEVICE] [-sSPEED] file_name\n"), std::string::npos);
}

}  // namespace
}  // namespace uploader
