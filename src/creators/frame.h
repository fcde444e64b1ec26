// SPDX-License-Identifier: GPL-3.0-or-later
// The frame every creator runs before it builds its data: banner, usage line,
// input name, open, progress line.
#pragma once

#include <string>
#include <string_view>

#include "src/creators/creator_kind.h"
#include "src/creators/context.h"
#include "src/dos/file.h"

namespace creators {

void write_banner(const Context& context, const CreatorKind& kind);

// Writes the usage line; returns the status to end with.
int write_usage(const Context& context);

// Completes the file argument to the input name, opens it for reading and says
// "Reading NAME...". False after the open failed and was reported.
bool open_input(const Context& context, const CreatorKind& kind, std::string_view argument,
                std::string* input_name, dos::File* input);

}  // namespace creators
