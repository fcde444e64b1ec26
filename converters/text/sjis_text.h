// SPDX-License-Identifier: GPL-3.0-or-later
// Shift-JIS (CP932) bytes as UTF-8, for showing titles, names and text blocks.
#pragma once

#include <string>
#include <string_view>

namespace conv {

// Bytes that do not convert become U+FFFD; nothing is dropped silently.
std::string sjis_to_utf8(std::string_view sjis);

}  // namespace conv
