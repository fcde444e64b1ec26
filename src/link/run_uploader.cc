#include "link/run_uploader.h"

#include "common/exit_status.h"
#include "dos/break_key.h"
#include "link/packet_link.h"

namespace uplink {

int run_uploader(const std::function<int()>& body) {
  dos::BreakKeyWatch watch;
  try {
    const int status = body();
    if (dos::break_pressed()) dos::end_by_break();
    return status;
  } catch (const SendFailed&) {
    return common::kStatusLineShort;
  } catch (const dos::BreakPressed&) {
    dos::end_by_break();
  }
}

}  // namespace uplink
