// SPDX-License-Identifier: GPL-3.0-or-later
// The directories that the processes above this one are walking. Each level of
// the descent hands the chain, with its own directory added, to the process it
// starts, in the environment variable FOLMA_WALK; a directory that is already in
// the chain (reached again through a symbolic link) is not walked again, so the
// descent always ends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace batch {

inline constexpr char kWalkVariable[] = "FOLMA_WALK";

// The value lists one directory per line. No name in it holds a line end: such
// a name never gets into a command line, so it is never descended into.
std::vector<std::string> parse_walk_chain(std::string_view value);
std::string format_walk_chain(const std::vector<std::string>& chain);

}  // namespace batch
