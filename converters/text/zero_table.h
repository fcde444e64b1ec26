// SPDX-License-Identifier: GPL-3.0-or-later
// A table that starts as zeros, taken with calloc: the system hands its pages
// over as they are first touched, so a converter's start does not clear (or
// pay for) the parts of a large table that a short text never uses.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>

namespace conv {

struct FreeTable {
  void operator()(void* table) const { std::free(table); }
};

template <typename T>
using ZeroTable = std::unique_ptr<T[], FreeTable>;

// n zeros; empty when the memory cannot be had.
template <typename T>
ZeroTable<T> zero_table(std::size_t n) {
  return ZeroTable<T>(static_cast<T*>(std::calloc(n, sizeof(T))));
}

}  // namespace conv
