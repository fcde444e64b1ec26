// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/io/file_sink.h"

namespace conv {

// Gathers writes until the next would overfill the buffer, then passes them on; callers must end
// with flush, or the remainder is never written.
bool FileSink::write(const void* bytes, std::size_t n) {
  const char* p = static_cast<const char*>(bytes);
  if (buffer_.size() + n > kBufferBytes) {
    if (!flush()) return false;
    // The buffer was just emptied, so writing a large run directly keeps the order.
    if (n >= kBufferBytes) return file_->write_all(p, n);
  }
  buffer_.insert(buffer_.end(), p, p + n);
  return true;
}

bool FileSink::flush() {
  const bool ok = file_->write_all(buffer_.data(), buffer_.size());
  buffer_.clear();
  return ok;
}

}  // namespace conv
