// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/converters/picpak_check.h"

namespace conv_test {
namespace {

// Picks the header fields and pixels out of a bitmap held in memory, building each number from its
// little-endian bytes whatever the host's byte order. u32 checks no bounds, so parse_bmp_info must
// succeed first: it proves the 54 header bytes that the reads in bmp_pixels rely on.
// picpak_accepts calls it itself.
std::uint32_t u32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
  return v;
}

}  // namespace

bool parse_bmp_info(const std::string& file, BmpInfo* info) {
  if (file.size() < 54 || file.compare(0, 2, "BM") != 0) return false;
  info->offset = u32(file, 10);
  info->width = static_cast<std::int32_t>(u32(file, 18));
  info->height = static_cast<std::int32_t>(u32(file, 22));
  info->bits = static_cast<std::uint16_t>(u32(file, 28) & 0xFFFF);
  return true;
}

std::vector<std::uint8_t> bmp_pixels(const std::string& file, const BmpInfo& info) {
  if ((info.bits != 8 && info.bits != 24) || info.width <= 0 || info.height <= 0) return {};
  const std::size_t width = static_cast<std::size_t>(info.width),
                    height = static_cast<std::size_t>(info.height);
  // Rows are padded to a multiple of four bytes: 2 pixels of 24 bits take 6 bytes, stored as 8.
  const std::size_t row = (width * info.bits / 8 + 3) / 4 * 4;
  const std::size_t table = 14 + u32(file, 14);
  if (file.size() < info.offset + row * height) return {};
  std::vector<std::uint8_t> pixels;
  for (std::size_t y = 0; y < height; ++y) {
    const std::size_t start = info.offset + (height - 1 - y) * row;  // bottom row first
    for (std::size_t x = 0; x < width; ++x) {
      if (info.bits == 24) {
        for (std::size_t i = 0; i < 3; ++i)
          pixels.push_back(static_cast<std::uint8_t>(file[start + 3 * x + i]));
        continue;
      }
      const std::size_t entry = table + 4 * static_cast<unsigned char>(file[start + x]);
      // The colour table ends where the pixel data begins, so an index whose entry would reach
      // past that makes the whole result empty.
      if (entry + 4 > info.offset) return {};
      pixels.push_back(static_cast<std::uint8_t>(file[entry + 1]));
    }
  }
  return pixels;
}

bool picpak_accepts(const std::string& file, std::string* why) {
  BmpInfo info;
  // The comma sets *why and then returns false; on success *why is left as it was.
  if (!parse_bmp_info(file, &info)) return *why = "not a BMP", false;
  if (info.bits != 1) return *why = "not one bit per pixel", false;
  if (info.offset >= 256) return *why = "pixel data after byte 255", false;
  if (info.width <= 0 || info.width > 2880) return *why = "width outside 1..2880", false;
  if (info.height <= 0 || info.height > 65535) return *why = "height outside 1..65535 or top-down", false;
  // One bit per pixel, rounded up to whole 32-bit words: width 33 gives 8 bytes, 2880 gives 360.
  const std::uint64_t row = (static_cast<std::uint64_t>(info.width) + 31) / 32 * 4;
  if (file.size() < info.offset + row * info.height) return *why = "rows missing", false;
  return true;
}

}  // namespace conv_test
