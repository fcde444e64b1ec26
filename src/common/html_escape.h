// SPDX-License-Identifier: GPL-3.0-or-later
// Text for an HTML page: the one escaping of the kit, for the pages DOCTOX lays
// out from a document and for the inspector's preview page.
#pragma once

#include <string>
#include <string_view>

namespace common {

// "&", "<", ">", '"' and "'" as entities, so that text from a file can stand in
// an element or in a quoted attribute and never becomes markup.
std::string html_escape(std::string_view text);

}  // namespace common
