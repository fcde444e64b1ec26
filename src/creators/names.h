// SPDX-License-Identifier: GPL-3.0-or-later
// The names a creator derives from its file argument.
#pragma once

#include <string>
#include <string_view>

namespace creators {

// The file argument, with the default extension appended when its last path
// component holds no ".".
std::string input_name(std::string_view argument, std::string_view default_extension);

// The input name up to its base's first "." followed by the suffix. The directory
// part is kept whole, dots and all, so the add-in lands beside the input.
std::string output_base(std::string_view input_name, std::string_view suffix);

}  // namespace creators
