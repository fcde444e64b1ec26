// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/common/program_directory.h"

#include "src/dos/path.h"
#include "src/dos/program_path.h"

namespace common {

// Cuts the program's path after its directory part; an empty path gives an empty result.
std::string program_directory() {
  const std::string path = dos::program_path();
  return path.substr(0, dos::directory_part_length(path));
}

}  // namespace common
