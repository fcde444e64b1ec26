// SPDX-License-Identifier: GPL-3.0-or-later
// Matching one directory entry's name against the name part of a pattern.
#pragma once

#include <string_view>
#include <vector>

namespace common {

// True when `name` matches `pattern`, whose characters flagged in `quoted` stand
// for themselves. Case is folded (a-z as A-Z). "*" matches a run of characters
// up to the next dot, and a "*" that ends the pattern matches the rest of the
// name, dots included; "?" matches any one character but the dot; "[...]"
// matches one character among those it lists, "a-z" standing for a range. A name
// without a dot is matched as if it ended in ".", so "*.*" matches every name.
bool wildcard_match(std::string_view pattern, const std::vector<bool>& quoted, std::string_view name);

}  // namespace common
