// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/link/run_uploader.h"

#include "src/common/exit_status.h"
#include "src/dos/break_key.h"
#include "src/link/packet_link.h"

namespace uplink {

// Runs the body under a break-key watch and turns its exceptions into an ending. A press that
// raised no exception is still honoured once the body returns.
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
