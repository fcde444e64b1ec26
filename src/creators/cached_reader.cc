#include "creators/cached_reader.h"

#include <algorithm>
#include <cstring>

#include "creators/read_fully.h"

namespace creators {

CachedReader::CachedReader(dos::File* file, std::size_t window) : file_(file), window_(window) {}

bool CachedReader::load(std::uint64_t offset) {
  // The window reaches back as far as forward: bottom-up bitmaps are read from
  // the end of the file towards its start.
  const std::uint64_t half = window_.size() / 2;
  start_ = offset > half ? offset - half : 0;
  size_ = 0;
  if (!file_->seek(static_cast<std::int64_t>(start_)) ||
      !read_fully(*file_, window_.data(), window_.size(), &size_)) {
    failed_ = true;
    size_ = 0;
    return false;
  }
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
