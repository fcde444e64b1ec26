// SPDX-License-Identifier: GPL-3.0-or-later
// PICPAK: a monochrome bitmap cut into pages of 80x80 tiles, one bitmap viewer
// add-in per page.
#pragma once

#include <span>
#include <string>

#include "src/creators/context.h"

namespace creators::picpak {

int run(std::span<const std::string> args, const Context& context);

}  // namespace creators::picpak
