// SPDX-License-Identifier: GPL-3.0-or-later
// Names of the files a converter makes beside its input.
#pragma once

#include <string>

namespace conv {

// The path with the extension of its last component replaced, or added when it
// has none: PIC.GIF gives PIC.BMP, C:\A.B\PIC gives C:\A.B\PIC.BMP.
std::string with_extension(const std::string& path, const std::string& extension);

}  // namespace conv
