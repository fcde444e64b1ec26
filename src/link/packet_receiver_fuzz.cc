// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the packet receiver fed arbitrary bytes from the line. It
// must not crash or leak, and no packet may hold more than DATA_SIZE bytes.

#include <cstdlib>

#include "src/link/fake_driver.h"
#include "src/link/function_codes.h"
#include "src/link/packet_link.h"

namespace {

class DiscardingConsole : public uplink::Console {
 public:
  void out(std::string_view) override {}
  void err(std::string_view) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size == 0) return 0;
  uplink::testing::DriverLog log;
  uplink::testing::SteppingClock clock;
  DiscardingConsole console;
  // The first byte picks the receive operation and how many packets were sent
  // before it (which the ACK check depends on).
  const std::uint8_t mode = bytes[0];
  auto driver =
      std::make_unique<uplink::testing::FakeDriver>(&log, std::vector<std::uint8_t>(bytes + 1, bytes + size));
  driver->run_limit = 1 + mode % 7;
  uplink::PacketLink link(
      std::make_unique<uplink::LinkDevice>("aux", std::move(driver), uplink::testing::test_host(&clock)),
      console);
  for (int i = 0; i < (mode >> 3) % 4; ++i) link.send_ack(), link.send_can(uplink::codes::kLeaveTaking);
  // The fake line hangs up once its bytes are used up, which ends the loop.
  try {
    for (;;) {
      switch (mode % 3) {
        case 0: {
          const auto packet = link.receive();
          if (packet &&
              (packet->data.size() > uplink::kDataSize || packet->data.capacity() > uplink::kDataSize ||
               packet->data_length != static_cast<int>(packet->data.size()))) {
            std::abort();
          }
          break;
        }
        case 1:
          link.receive_com();
          break;
        case 2:
          link.wait_ack();
          break;
      }
    }
  } catch (const uplink::LineLost&) {
  }
  return 0;
}
