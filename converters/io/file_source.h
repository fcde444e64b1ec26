// SPDX-License-Identifier: GPL-3.0-or-later
// A ByteSource that reads an open file.
#pragma once

#include <cerrno>

#include "src/dos/file.h"
#include "converters/picture/byte_source.h"

namespace conv {

class FileSource : public ByteSource {
 public:
  explicit FileSource(dos::File* file) : file_(file) {}
  std::ptrdiff_t read(void* buffer, std::size_t n) override {
    const std::ptrdiff_t got = file_->read(buffer, n);
    if (got < 0) failure_ = errno;
    return got;
  }
  // The errno of a read that failed (a directory, an I/O error), else 0.
  int failure() const { return failure_; }

 private:
  dos::File* file_;
  int failure_ = 0;
};

}  // namespace conv
