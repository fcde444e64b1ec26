// SPDX-License-Identifier: GPL-3.0-or-later
// Every open of a creator: on failure the one message "NAME:Can't fileopen.".
#pragma once

#include <ostream>
#include <string_view>

#include "src/dos/file.h"

namespace creators {

bool open_or_report(std::string_view name, dos::OpenMode mode, dos::File* file, std::ostream& err);

}  // namespace creators
