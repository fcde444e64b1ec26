// SPDX-License-Identifier: GPL-3.0-or-later
// How long an upload waits for the organiser, and how the limits are written
// on the command line and in the environment.
#pragma once

#include <string_view>

namespace uplink {

// In milliseconds; 0: without a limit.
struct TimeLimits {
  // For the organiser's call: the user may take a while to set it to receive.
  int call_ms = 0;
  // For each answer once the call has come. The organiser answers within a
  // fraction of a second, and stores the blocks of a lap before it answers
  // the lap: ten seconds leave room for a slow organiser and still report a
  // pulled cable soon.
  int silence_ms = 10000;
  // For the ACK of the leave-taking, once the file is stored.
  int farewell_ms = 2000;
};

// The names of the variables that set the limits when no option does.
inline constexpr const char* kSilenceVariable = "TELSO_TIMEOUT";
inline constexpr const char* kCallVariable = "TELSO_CALL_TIMEOUT";

// Seconds as decimal digits with up to three more after a point ("10", "1.5",
// "0" for no limit), at most a day. False for anything else.
bool read_seconds(std::string_view text, int* milliseconds);

}  // namespace uplink
