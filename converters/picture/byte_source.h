// SPDX-License-Identifier: GPL-3.0-or-later
// Where a decoder reads a file from, front to back, so that it takes only what it
// needs: a file that is no picture is refused on its first bytes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace conv {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to n bytes into buffer; 0 at the end; -1 on a read error.
  virtual std::ptrdiff_t read(void* buffer, std::size_t n) = 0;
};

// Appends bytes from `in` to *out until it holds `size` or the source ends;
// false on a read error.
inline bool read_up_to(ByteSource& in, std::size_t size, std::string* out) {
  while (out->size() < size) {
    const std::size_t before = out->size();
    out->resize(size);
    const std::ptrdiff_t got = in.read(out->data() + before, size - before);
    out->resize(before + static_cast<std::size_t>(got > 0 ? got : 0));
    if (got <= 0) return got == 0;
  }
  return true;
}

// Bytes already in memory.
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  std::ptrdiff_t read(void* buffer, std::size_t n) override {
    const std::size_t count = std::min(n, bytes_.size());
    std::memcpy(buffer, bytes_.data(), count);
    bytes_.remove_prefix(count);
    return static_cast<std::ptrdiff_t>(count);
  }

 private:
  std::string_view bytes_;
};

}  // namespace conv
