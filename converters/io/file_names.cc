// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/io/file_names.h"

#include "src/dos/path.h"

namespace conv {

// Cuts the path at its last dot, unless that dot lies in the directory part, then appends
// extension, which must bring its own dot.
std::string with_extension(const std::string& path, const std::string& extension) {
  const std::size_t name_at = dos::directory_part_length(path);
  const std::size_t dot = path.rfind('.');
  const std::size_t end = dot != std::string::npos && dot >= name_at ? dot : path.size();
  return path.substr(0, end) + extension;
}

}  // namespace conv
