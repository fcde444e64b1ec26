// SPDX-License-Identifier: GPL-3.0-or-later
// veskan history, forget and ports: what the record says was sent, telling it
// what is no longer on the organiser, and the serial ports a sync could use.
#pragma once

#include <ostream>
#include <string>

#include "src/dos/serial_ports.h"
#include "src/record/record.h"
#include "src/veskan/command_line.h"

namespace veskan {

int run_history(const CommandLine& line, record::Record& record, std::ostream& out, std::ostream& err);

// A document that is still there and whose present bytes the organiser holds
// loses only the rows of its earlier bytes (the add-ins sync named when it
// changed); any other document, a gone one or a folder, loses all its rows.
int run_forget(const CommandLine& line, record::Record& record, std::ostream& out, std::ostream& err);

// `locks`: the host's list of locks (/proc/locks), to tell a port in use.
int run_ports(const dos::SerialPortRoots& roots, const std::string& locks, std::ostream& out);

}  // namespace veskan
