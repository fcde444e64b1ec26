// SPDX-License-Identifier: GPL-3.0-or-later
// What tells a process apart from every other the host has run since it
// started: its process id and the time it started. A program hands its mark
// to the programs it starts so that they know it started them; a mark left in
// an environment by a process that is gone names no process that started
// anyone now, even once its id has been given to another.
#pragma once

#include <string>
#include <string_view>

namespace dos {

// This process's mark ("4242:98765"); empty when the host does not tell
// (no /proc).
std::string process_mark();

// True when the process of `mark` started this one, itself or through the
// programs between them (a command processor, for one).
bool started_by(std::string_view mark);

}  // namespace dos
