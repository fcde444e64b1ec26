// SPDX-License-Identifier: GPL-3.0-or-later
// The lines of --help that more than one program shows: the uploaders' options,
// and the serial port listing of TELSOD and KOMDRV.EXE.
#pragma once

#include <string_view>

namespace common::help {

inline constexpr std::string_view kUploaderOptions =
    "  -dDEVICE   the link device: aux (the default), the device the serial driver\n"
    "             provides, or a serial port such as /dev/ttyUSB0\n"
    "  -sSPEED    the line speed in bit/s: 38400 (the default), 19200, 9600 or 4800\n"
    "  -tSECONDS  once the organiser has called, give up when it stays silent this\n"
    "             long (default 10; 0: never); or set TELSO_TIMEOUT\n"
    "  -wSECONDS  give up when the organiser has not called this long (default:\n"
    "             wait until Ctrl-C); or set TELSO_CALL_TIMEOUT\n"
    "  -h, -v     show the usage text and end\n";

inline constexpr std::string_view kListOption =
    "  --list     list the serial ports a cable could be on: the adapters plugged in,\n"
    "             with their device, vendor, product and serial number, and the\n"
    "             on-board ports (only as the first argument)\n";

}  // namespace common::help
