// SPDX-License-Identifier: GPL-3.0-or-later
// A ByteSink that gathers small writes and passes them to a file in large runs.
#pragma once

#include <string>
#include <vector>

#include "src/dos/file.h"
#include "converters/picture/byte_sink.h"

namespace conv {

class FileSink : public ByteSink {
 public:
  explicit FileSink(dos::File* file) : file_(file) { buffer_.reserve(kBufferBytes); }

  bool write(const void* bytes, std::size_t n) override;
  // Writes what is gathered; false (with errno set) when the file refuses it.
  bool flush();

 private:
  static constexpr std::size_t kBufferBytes = 1 << 16;
  dos::File* file_;
  std::vector<char> buffer_;
};

}  // namespace conv
