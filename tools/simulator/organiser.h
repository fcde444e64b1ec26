// SPDX-License-Identifier: GPL-3.0-or-later
// The organiser's side of the upload conversation: it calls, answers the
// hand-shake, switches speed, takes the blocks and laps, gives its closing
// answer, checks every packet the uploader sends, keeps the file and checks
// that it is a sound add-in. Faults can be put into what it sends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/simulator/cable.h"
#include "src/link/console.h"
#include "src/link/function_codes.h"
#include "tools/simulator/wire.h"

namespace orgsim {

// Each names a point of the conversation by a function code: the organiser's
// own packet with that code ("0000" the call, "8110", "8111", "8112", "8100",
// "8811" the closing answer whatever its code), or the organiser's ACK of the
// uploader's packet with that code ("8910" ... "0010", "0200", "0202" the first
// lap, "8201", "0100").
struct Faults {
  std::string garbage_before;   // a stray byte 0x41 before it
  std::string bad_checksum;     // its checksum one off (COM packets)
  std::string repeat_sequence;  // it carries the number of the packet before it
  std::string wrong_ack;        // the ACK names the packet after the right one
  std::string drop_ack;         // no ACK: the organiser hangs up instead
  bool com_call = false;        // a COM "8110" instead of the CAN call
  std::string closing = std::string(uplink::codes::kStored);
  bool farewell_ack = true;  // answer the leave-taking CAN with an ACK
  CableFaults cable;

  bool any() const;
};

struct Settings {
  Faults faults;
  bool pace = false;
  bool raw = false;  // any file is welcome, not only add-ins
  int call_delay_ms = 0;
  // How long the organiser waits for the answer to its call before it calls
  // again (on a line that shows the uploader); 0: it never calls again.
  int recall_s = 5;
  int timeout_s = 0;  // 0: wait for the uploader without a limit
  // More uploads follow this one: the next uploader may take the line before
  // this one is seen to leave it.
  bool more_follow = false;
  std::string out_dir = ".";
  std::string record_path;
};

// What the conversation of one upload ends with.
enum class ConversationEnd {
  stored,     // a whole file arrived and is stored (a sound add-in, unless raw)
  ended,      // the conversation ended early, as the injected fault meant it to
  hung_up,    // the organiser hung up (no further uploads on this line)
  failed,     // the uploader broke the protocol, or left without a fault's cause,
              // or the file it sent is not a sound add-in
  timed_out,  // the uploader stayed silent longer than the timeout
};

// Plays one upload on the line; tells what happens ("orgsim: ..." lines) on
// the console.
ConversationEnd serve_upload(Line& line, const Settings& settings, int number, uplink::Console& console);

}  // namespace orgsim
