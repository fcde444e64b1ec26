// SPDX-License-Identifier: GPL-3.0-or-later
// RAILPAK: a timetable source made into one timetable viewer add-in.
#pragma once

#include <span>
#include <string>

#include "src/creators/context.h"

namespace creators::railpak {

// The longest pieces each pass reads of a line, line feed included.
inline constexpr std::size_t kFirstPassPiece = 499;
inline constexpr std::size_t kSecondPassPiece = 509;

int run(std::span<const std::string> args, const Context& context);

}  // namespace creators::railpak
