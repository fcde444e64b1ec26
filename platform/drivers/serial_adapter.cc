#include "serial_adapter.h"

#include <vector>

#include "dos/directory.h"

namespace drivers {

bool choose_serial_port(const char* komdrv_port, std::string_view adapters_directory,
                        std::string* port, std::string* notice, std::string* error) {
  notice->clear();
  if (komdrv_port != nullptr && *komdrv_port != '\0') {
    *port = komdrv_port;
    return true;
  }
  std::vector<dos::DirectoryEntry> entries;
  std::string list_error;
  // A host with no adapter plugged in has no such directory at all.
  if (!dos::list_directory(adapters_directory, &entries, &list_error)) entries.clear();
  const std::string directory(adapters_directory);
  if (entries.size() == 1) {
    *port = directory + "/" + entries.front().name;
    *notice = "KOMDRV_PORT is not set; using the one serial adapter plugged in, " + *port;
    return true;
  }
  if (entries.empty()) {
    *error = "no serial adapter plugged in (" + directory +
             " lists none); plug in the cable or set KOMDRV_PORT to its port";
    return false;
  }
  std::string names;
  for (const dos::DirectoryEntry& entry : entries) {
    names += (names.empty() ? "" : ", ") + directory + "/" + entry.name;
  }
  *error = std::to_string(entries.size()) + " serial adapters plugged in (" + names +
           "); set KOMDRV_PORT to the one of the cable";
  return false;
}

}  // namespace drivers
