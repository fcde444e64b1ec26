// SPDX-License-Identifier: GPL-3.0-or-later
// What PICPAK needs of a bitmap, and the pixels a bitmap holds, read from the
// bytes of a converter's output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace conv_test {

struct BmpInfo {
  std::uint32_t offset = 0;
  std::int32_t width = 0, height = 0;
  std::uint16_t bits = 0;
};

bool parse_bmp_info(const std::string& file, BmpInfo* info);

// The pixels of a bitmap of 8 or 24 bits, top row first: B, G, R each, or
// for 8 bits the green of each pixel's colour table entry (its grey level).
// Empty when the file holds less than its header says.
std::vector<std::uint8_t> bmp_pixels(const std::string& file, const BmpInfo& info);

// "BM"; one bit per pixel; pixel data within the first 256 bytes (PICPAK reads
// only the low byte of the offset); width and height positive and within what its
// 16-bit fields and 36 tiles take; every row present, bottom row first.
bool picpak_accepts(const std::string& file, std::string* why);

}  // namespace conv_test
