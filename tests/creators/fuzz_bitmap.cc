// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the bitmap header and the tiling of every page, on any bytes.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "src/creators/bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace creators::picpak;
  Bitmap bitmap;
  if (read_header({data, std::min(size, kHeaderSize)}, size, &bitmap) != HeaderVerdict::ok) {
    return 0;
  }
  const Geometry g = geometry(bitmap);
  const ReadAt read_at = [&](std::uint64_t offset, std::uint8_t* dst, std::size_t n) {
    if (offset >= size) return std::size_t{0};
    const std::size_t take = std::min<std::uint64_t>(n, size - offset);
    std::memcpy(dst, data + offset, take);
    return take;
  };
  auto block = std::make_unique<PageBlock>();
  // Tall pictures are served only when their rows are in the input, so the
  // pages stay few; a bound keeps each run short all the same.
  for (std::uint64_t p = 0; p < std::min<std::uint64_t>(g.pages, 64); ++p) {
    build_page(bitmap, g, p, read_at, block.get());
  }
  return 0;
}
