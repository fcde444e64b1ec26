// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/picture/exif_block.h"

#include <string>

#include "converters/picture/exif_orientation.h"

namespace conv {

// Brings both stored forms to the one exif_orientation accepts, by putting the mark in front of a
// copy of a bare block.
int exif_block_orientation(std::string_view block) {
  constexpr std::string_view kExif("Exif\0\0", 6);
  if (block.substr(0, kExif.size()) == kExif) return exif_orientation(block);
  std::string marked(kExif);
  marked.append(block);
  return exif_orientation(marked);
}

}  // namespace conv
