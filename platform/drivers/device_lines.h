// SPDX-License-Identifier: GPL-3.0-or-later
// The DEVICE= lines of a driver configuration file, the file ADDDRV loads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace drivers {

// One DEVICE= line: the driver program and the options that follow it.
struct DeviceLine {
  std::string driver;  // as written (a DOS path, resolved when loaded)
  std::vector<std::string> options;

  bool operator==(const DeviceLine&) const = default;
};

// Reads the DEVICE= lines of a configuration file's text, in order. Lines end
// with CR LF or LF; "DEVICE" is matched case-blind and may have blanks around
// its "="; other lines (REM, empty ones) are passed over. The words after "="
// are split at blanks and tabs, and a double-quoted run is part of one word, so
// a driver path with a blank is written in double quotes. False, with *error
// naming the line, for a DEVICE= line that names no driver or leaves a quote
// open.
bool parse_device_lines(std::string_view text, std::vector<DeviceLine>* lines, std::string* error);

}  // namespace drivers
