// SPDX-License-Identifier: GPL-3.0-or-later
// Random reads of small runs through one window of the file, so the many short
// row reads of a bitmap cost few system calls.
#pragma once

#include <cstdint>
#include <vector>

#include "src/dos/file.h"

namespace creators {

class CachedReader {
 public:
  explicit CachedReader(dos::File* file, std::size_t window = 64 * 1024);

  // Copies up to n bytes at offset into dst; fewer past the end of the file, and
  // none after a read error (failed() tells).
  std::size_t read_at(std::uint64_t offset, std::uint8_t* dst, std::size_t n);
  bool failed() const { return failed_; }

 private:
  bool load(std::uint64_t offset);

  dos::File* file_;
  std::vector<std::uint8_t> window_;
  std::uint64_t start_ = 0;
  std::size_t size_ = 0;
  bool failed_ = false;
};

}  // namespace creators
