// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/veskan/port_choice.h"

namespace veskan {

// Picks the port by taking the first source that settles it: the given name, then the variable,
// then a list of exactly one port. Names from the first two are used unchecked against `ports`, so
// a port the host doesn't list can still be chosen.
bool choose_port(const std::string& given, const std::string& variable,
                 const std::vector<dos::SerialPortInfo>& ports, std::string* port, std::string* error) {
  if (!given.empty()) return (*port = given, true);
  if (!variable.empty()) return (*port = variable, true);
  if (ports.size() == 1) return (*port = ports[0].name, true);
  if (ports.empty()) {
    *error = "no serial port found; plug the cable in, or name the port with --port DEV";
    return false;
  }
  *error = "several serial ports (";
  for (std::size_t i = 0; i < ports.size(); ++i) *error += (i > 0 ? ", " : "") + ports[i].name;
  *error += "); name the organiser's with --port DEV or KOMDRV_PORT";
  return false;
}

}  // namespace veskan
