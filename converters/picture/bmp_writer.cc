// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/picture/bmp_writer.h"

#include <algorithm>
#include <cstring>

namespace conv {
namespace {

// Builds a bitmap as a stream: the headers and colour table go to the sink in one write, then each
// stored row in a write of its own. The two picture functions only describe their pixels in a
// BmpLayout and hand write_bmp a callback that copies one row, so the format's rules sit in one
// place. The callback is asked for rows from the bottom up, and one row buffer is reused
// throughout. The first write that fails ends the work, with whatever the sink has already taken
// left there.
constexpr std::uint32_t kFileHeaderBytes = 14;
constexpr std::uint32_t kInfoHeaderBytes = 40;

void put16(std::vector<std::uint8_t>* out, std::uint32_t v) {
  // Low byte first whatever the host's byte order; bits of v above the lowest 16 are dropped.
  out->push_back(v & 0xFF);
  out->push_back((v >> 8) & 0xFF);
}
void put32(std::vector<std::uint8_t>* out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// Bytes of one stored row, padding included.
std::uint64_t bmp_row_bytes(std::uint32_t width, std::uint16_t bits_per_pixel) {
  // Rounds the bits up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
  // words, 12 bytes. The product is taken in 64 bits because a wide row passes 2^32 bits.
  return (std::uint64_t{width} * bits_per_pixel + 31) / 32 * 4;
}

// Offset of the pixel data: headers and colour table.
std::uint32_t bmp_pixel_offset(const BmpLayout& layout) {
  // Each colour takes four bytes: two colours give 14 + 40 + 8 = 62, and 256 give 1078.
  return kFileHeaderBytes + kInfoHeaderBytes + 4 * static_cast<std::uint32_t>(layout.palette.size());
}

}  // namespace

bool write_bmp(const BmpLayout& layout, const BmpRowSource& rows, ByteSink* sink) {
  const std::uint64_t row_bytes = bmp_row_bytes(layout.width, layout.bits_per_pixel);
  const std::uint32_t offset = bmp_pixel_offset(layout);
  const std::uint64_t file_bytes = offset + row_bytes * layout.height;

  std::vector<std::uint8_t> header;
  header.push_back('B');
  header.push_back('M');
  // The field has only 32 bits, so a larger total is written as the largest value it can hold.
  put32(&header, static_cast<std::uint32_t>(std::min<std::uint64_t>(file_bytes, UINT32_MAX)));
  put32(&header, 0);
  put32(&header, offset);
  put32(&header, kInfoHeaderBytes);
  put32(&header, layout.width);
  put32(&header, layout.height);  // positive: bottom row first
  // The number of colour planes, which the format fixes at 1.
  put16(&header, 1);
  put16(&header, layout.bits_per_pixel);
  put32(&header, 0);  // BI_RGB
  put32(&header, static_cast<std::uint32_t>(row_bytes * layout.height));
  put32(&header, 2835);  // 72 dots per inch
  put32(&header, 2835);
  put32(&header, static_cast<std::uint32_t>(layout.palette.size()));
  put32(&header, 0);
  for (const Rgb& c : layout.palette) {
    header.push_back(c.b);
    header.push_back(c.g);
    header.push_back(c.r);
    // The fourth byte of a colour entry is reserved and stays zero.
    header.push_back(0);
  }
  if (!sink->write(header.data(), header.size())) return false;

  std::vector<std::uint8_t> row(row_bytes);
  for (std::uint32_t i = 0; i < layout.height; ++i) {
    // Callbacks may write less than a full row, so the buffer is cleared each time to keep the
    // padding zero and the last row's bytes out.
    std::fill(row.begin(), row.end(), 0);
    // With a height of 3 this asks for rows 2, 1 and 0.
    rows(layout.height - 1 - i, row.data());
    if (!sink->write(row.data(), row.size())) return false;
  }
  return true;
}

bool write_picture_bmp(const Picture& picture, ByteSink* sink) {
  BmpLayout layout;
  layout.width = picture.width;
  layout.height = picture.height;
  layout.bits_per_pixel = picture.indexed() ? 8 : 24;
  layout.palette = picture.palette;
  // The picture's rows lie without padding: 3 pixels of 24 bits fill 9 bytes of the 12 stored.
  const std::size_t stride = std::size_t{picture.width} * picture.bytes_per_pixel();
  return write_bmp(
      layout,
      [&](std::uint32_t y, std::uint8_t* row) {
        std::memcpy(row, picture.pixels.data() + stride * y, stride);
      },
      sink);
}

bool write_mono_bmp(const MonoPicture& picture, ByteSink* sink) {
  BmpLayout layout;
  layout.width = picture.width;
  layout.height = picture.height;
  layout.bits_per_pixel = 1;
  layout.palette = {kWhite, Rgb{0, 0, 0}};
  return write_bmp(
      layout,
      [&](std::uint32_t y, std::uint8_t* row) {
        // row_bytes must not exceed the stored row, which for a width of 10 is 4 bytes.
        std::memcpy(row, picture.bits.data() + std::size_t{y} * picture.row_bytes, picture.row_bytes);
      },
      sink);
}

}  // namespace conv
