// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/drivers/komdrv_options.h"

#include <charconv>

#include "src/dos/ascii_case.h"

namespace drivers {

bool parse_komdrv_options(const std::vector<std::string>& words, KomdrvOptions* options, std::string* error) {
  for (const std::string& word : words) {
    const char letter = word.size() >= 2 && word[0] == '/' ? dos::ascii_lower(word[1]) : '\0';
    const std::string_view value = word.size() > 2 ? std::string_view(word).substr(2) : "";
    if (letter == 'b') {
      std::uint32_t speed = 0;
      // Parsing stops at the first non-digit without an error, so "9600x" gives 9600 with end at
      // the x.
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), speed);
      if (value.empty() || ec != std::errc() || end != value.data() + value.size() ||
          (speed != 4800 && speed != 9600 && speed != 19200 && speed != 38400)) {
        *error = "speed not supported: " + word + " (4800, 9600, 19200 or 38400)";
        return false;
      }
      options->speed = speed;
    } else if (letter == 'f') {
      if (value != "r" && value != "R") {
        *error = "line framing not supported: " + word + " (/fr)";
        return false;
      }
    } else {
      *error = "unknown option " + word;
      return false;
    }
  }
  return true;
}

}  // namespace drivers
