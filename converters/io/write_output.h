// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a converter's output file so that it exists only when it is complete.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "converters/picture/byte_sink.h"

namespace conv {

// Runs write_to(sink) into a temporary file beside dos_path, which replaces
// dos_path only when write_to and the writes succeed. On failure no file is left
// behind and *error says why: the writer's own message (from write_to's *error),
// or the file system's.
bool write_output(std::string_view dos_path,
                  const std::function<bool(ByteSink* sink, std::string* error)>& write_to,
                  std::string* error);

}  // namespace conv
