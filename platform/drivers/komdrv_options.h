// SPDX-License-Identifier: GPL-3.0-or-later
// The options of KOMDRV, the serial link driver, as a DEVICE= line gives them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace drivers {

struct KomdrvOptions {
  std::uint32_t speed = 9600;  // /b: the speed the port starts at
};

// /bSPEED: 4800, 9600, 19200 or 38400 bit/s, the speeds of the link.
// /fr: the line is raw (8 data bits, no parity, one stop bit, no flow control,
// no translation); the one framing the organiser's link uses.
// Option letters are case-blind, as on DOS. False, with *error, for any other
// word.
bool parse_komdrv_options(const std::vector<std::string>& words, KomdrvOptions* options, std::string* error);

}  // namespace drivers
