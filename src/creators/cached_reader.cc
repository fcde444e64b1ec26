// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/creators/cached_reader.h"

#include <algorithm>
#include <cstring>

namespace creators {

CachedReader::CachedReader(dos::File* file, std::size_t window) : file_(file), window_(window) {}

bool CachedReader::load(std::uint64_t offset) {
  // The window reaches back as far as forward: bottom-up bitmaps are read from
  // the end of the file towards its start.
  const std::uint64_t half = window_.size() / 2;
  start_ = offset > half ? offset - half : 0;
  size_ = 0;
  const std::ptrdiff_t got =
      file_->seek(static_cast<std::int64_t>(start_)) ? file_->read_full(window_.data(), window_.size()) : -1;
  if (got < 0) {
    failed_ = true;
    return false;
  }
  size_ = static_cast<std::size_t>(got);
  return true;
}

std::size_t CachedReader::read_at(std::uint64_t offset, std::uint8_t* dst, std::size_t n) {
  std::size_t done = 0;
  while (done < n) {
    const std::uint64_t at = offset + done;
    if (at < start_ || at >= start_ + size_) {
      if (!load(at) || at >= start_ + size_) break;
    }
    const std::size_t from = static_cast<std::size_t>(at - start_);
    const std::size_t take = std::min(n - done, size_ - from);
    std::memcpy(dst + done, window_.data() + from, take);
    done += take;
  }
  return done;
}

}  // namespace creators
