// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/link/time_limits.h"

namespace uplink {

// Parses whole seconds, then an optional fraction, into milliseconds; the result is written only
// on success.
bool read_seconds(std::string_view text, int* milliseconds) {
  constexpr long kDay = 86400L * 1000;
  long value = 0;
  std::size_t i = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > kDay) return false;
  }
  if (i == 0) return false;
  value *= 1000;
  if (i < text.size() && text[i] == '.') {
    long scale = 100;
    // The digits weigh 100, 10 and 1, so "1.5" gives 1500. A fourth digit stays unread, and the
    // check for the end refuses it.
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9' && scale > 0; ++i, scale /= 10) {
      value += (text[i] - '0') * scale;
    }
  }
  if (i != text.size() || value > kDay) return false;
  *milliseconds = static_cast<int>(value);
  return true;
}

}  // namespace uplink
