// SPDX-License-Identifier: GPL-3.0-or-later
// How an uploader's main ends when the link ends the program early: the break
// key during a wait, or a line that took fewer bytes than a packet holds.
#pragma once

#include <functional>

namespace uplink {

// Runs body with the break key watched. Returns body's status; 2 after
// SendFailed. After the break key the process ends by that signal. Either way
// the unwinding has put the serial line back first.
int run_uploader(const std::function<int()>& body);

}  // namespace uplink
