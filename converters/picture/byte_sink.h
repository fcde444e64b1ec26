// SPDX-License-Identifier: GPL-3.0-or-later
// Where a writer sends its bytes: a file being written, or memory in tests.
#pragma once

#include <cstddef>

namespace conv {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // False when the bytes could not be written; the sink keeps the reason.
  virtual bool write(const void* bytes, std::size_t n) = 0;
};

}  // namespace conv
