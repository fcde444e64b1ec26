// SPDX-License-Identifier: GPL-3.0-or-later
// The port sync sends over: the one named, else KOMDRV_PORT's, else the only
// serial port the host shows.
#pragma once

#include <string>
#include <vector>

#include "src/dos/serial_ports.h"

namespace veskan {

// False with *error, naming the ports found, when none was named and there is
// not exactly one.
bool choose_port(const std::string& given, const std::string& variable,
                 const std::vector<dos::SerialPortInfo>& ports, std::string* port, std::string* error);

}  // namespace veskan
