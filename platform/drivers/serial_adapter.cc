// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/drivers/serial_adapter.h"

#include <vector>

#include "src/dos/serial_ports.h"

namespace drivers {

bool choose_serial_port(const char* komdrv_port, std::string_view adapters_directory, std::string* port,
                        std::string* notice, std::string* error) {
  // Callers print a notice that is not empty, so text from an earlier call must not survive.
  notice->clear();
  if (komdrv_port != nullptr && *komdrv_port != '\0') {
    *port = komdrv_port;
    return true;
  }
  // A host with no adapter plugged in has no such directory at all.
  const std::vector<std::string> links = dos::serial_adapter_links(adapters_directory);
  const std::string directory(adapters_directory);
  if (links.size() == 1) {
    *port = links.front();
    *notice = "KOMDRV_PORT is not set; using the one serial adapter plugged in, " + *port;
    return true;
  }
  if (links.empty()) {
    *error = "no serial adapter plugged in (" + directory +
             " lists none); plug in the cable or set KOMDRV_PORT to its port";
    return false;
  }
  std::string names;
  // The comma goes before each name but the first: "a, b".
  for (const std::string& link : links) names += (names.empty() ? "" : ", ") + link;
  *error = std::to_string(links.size()) + " serial adapters plugged in (" + names +
           "); set KOMDRV_PORT to the one of the cable";
  return false;
}

}  // namespace drivers
