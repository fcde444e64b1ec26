// SPDX-License-Identifier: GPL-3.0-or-later
// Which host serial port KOMDRV drives.
#pragma once

#include <string>
#include <string_view>

namespace drivers {

// Where the host lists its serial adapters, one stable name per plugged-in
// adapter.
inline constexpr char kSerialAdaptersDirectory[] = "/dev/serial/by-id";

// The port is the one that `komdrv_port` (the value of KOMDRV_PORT, nullptr
// when unset) names. When it is unset or empty, it is the one adapter listed in
// `adapters_directory`, and *notice says which was taken; with none or several
// listed, false, with *error naming what was found.
bool choose_serial_port(const char* komdrv_port, std::string_view adapters_directory, std::string* port,
                        std::string* notice, std::string* error);

}  // namespace drivers
