#include "picture/bmp_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "picture/pixel_budget.h"

namespace conv {
namespace {

enum Compression : std::uint32_t {
  kRgb = 0,
  kRle8 = 1,
  kRle4 = 2,
  kBitfields = 3,  // OS/2 2.x: Huffman 1D
  kJpeg = 4,       // OS/2 2.x: RLE24
  kPng = 5,
  kAlphaBitfields = 6,
};

struct Header {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool top_down = false;
  std::uint16_t bits = 0;
  std::uint32_t compression = kRgb;
  bool os2 = false;
  std::array<std::uint32_t, 4> masks{};  // red, green, blue, alpha
  std::vector<int> palette_grey;         // grey of each colour table entry
  std::uint64_t data_offset = 0;
};

// The file's bytes, or only its first ones (with the size of the whole file).
class Reader {
 public:
  explicit Reader(std::string_view file) : f_(file), size_(file.size()) {}
  Reader(std::string_view head, std::uint64_t file_size) : f_(head), size_(file_size) {}
  bool has(std::uint64_t at, std::uint64_t n) const { return at <= f_.size() && n <= f_.size() - at; }
  std::uint8_t u8(std::uint64_t at) const { return static_cast<std::uint8_t>(f_[at]); }
  std::uint16_t u16(std::uint64_t at) const { return u8(at) | u8(at + 1) << 8; }
  std::uint32_t u32(std::uint64_t at) const {
    return u16(at) | static_cast<std::uint32_t>(u16(at + 2)) << 16;
  }
  std::uint64_t size() const { return size_; }

 private:
  std::string_view f_;
  std::uint64_t size_;
};

bool fail(std::string* error, std::string message) {
  *error = std::move(message);
  return false;
}

// A Windows header is 40, 52, 56, 108 or 124 bytes; an OS/2 2.x header 16 to 64.
bool is_os2_v2_size(std::uint32_t size) {
  return size >= 16 && size <= 64 && size != 40 && size != 52 && size != 56;
}

bool read_masks(const Reader& r, std::uint64_t at, int count, Header* h) {
  if (!r.has(at, 4 * count)) return false;
  for (int i = 0; i < count; ++i) h->masks[i] = r.u32(at + 4 * i);
  return true;
}

bool check_masks(const Header& h, std::string* error) {
  std::uint32_t seen = 0;
  for (std::uint32_t m : h.masks) {
    if ((seen & m) != 0) return fail(error, "colour masks overlap");
    seen |= m;
  }
  if (h.bits == 16 && seen > 0xFFFF) return fail(error, "colour masks exceed 16 bits");
  if ((h.masks[0] | h.masks[1] | h.masks[2]) == 0) return fail(error, "colour masks are empty");
  return true;
}

bool parse_header(const Reader& r, Header* h, std::string* error) {
  std::uint64_t base = 0;
  // An OS/2 bitmap array starts with its own 14 bytes; the first bitmap follows,
  // with its offsets counted from the start of the file.
  if (r.has(0, 2) && r.u8(0) == 'B' && r.u8(1) == 'A') base = 14;
  if (!r.has(base, 18) || r.u8(base) != 'B' || r.u8(base + 1) != 'M')
    return fail(error, "not a BMP file");
  h->data_offset = r.u32(base + 10);
  const std::uint64_t info = base + 14;
  const std::uint32_t info_size = r.u32(info);
  if (info_size != 12 && info_size < 16) return fail(error, "bad header size " + std::to_string(info_size));
  if (info_size > 64 && info_size != 108 && info_size != 124)
    return fail(error, "bad header size " + std::to_string(info_size));
  if (!r.has(info, info_size)) return fail(error, "file cut short in its header");

  std::int64_t width, height;
  std::uint16_t planes;
  std::uint32_t colours_used = 0;
  std::uint64_t after_header = info + info_size;
  if (info_size == 12) {
    width = r.u16(info + 4);
    height = r.u16(info + 6);
    planes = r.u16(info + 8);
    h->bits = r.u16(info + 10);
    h->os2 = true;
  } else {
    width = static_cast<std::int32_t>(r.u32(info + 4));
    height = static_cast<std::int32_t>(r.u32(info + 8));
    planes = r.u16(info + 12);
    h->bits = r.u16(info + 14);
    h->compression = info_size >= 20 ? r.u32(info + 16) : kRgb;
    colours_used = info_size >= 36 ? r.u32(info + 32) : 0;
    h->os2 = is_os2_v2_size(info_size);
  }
  if (planes != 1) return fail(error, "bad number of planes " + std::to_string(planes));
  if (width <= 0) return fail(error, "bad width " + std::to_string(width));
  if (height == 0) return fail(error, "bad height 0");
  h->top_down = height < 0;
  if (h->top_down) height = -height;
  h->width = static_cast<std::uint32_t>(width);
  h->height = static_cast<std::uint32_t>(height);

  const std::uint16_t b = h->bits;
  switch (h->compression) {
    case kRgb:
      if (b == 64) return fail(error, "64-bit bitmaps are not supported");
      if (b != 1 && b != 2 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32)
        return fail(error, "bad bit count " + std::to_string(b));
      if (b == 16) h->masks = {0x7C00, 0x03E0, 0x001F, 0};
      if (b == 32) h->masks = {0xFF0000, 0x00FF00, 0x0000FF, 0};
      break;
    case kRle8:
    case kRle4:
      if (b != (h->compression == kRle8 ? 8 : 4))
        return fail(error, "bad bit count " + std::to_string(b) + " for RLE");
      break;
    case kBitfields:
    case kAlphaBitfields: {
      if (h->os2) return fail(error, "Huffman-compressed bitmaps are not supported");
      if (b != 16 && b != 32) return fail(error, "bad bit count " + std::to_string(b) + " for bit fields");
      const int count = h->compression == kAlphaBitfields ? 4 : 3;
      if (info_size >= 52) {
        read_masks(r, info + 40, info_size >= 56 ? 4 : 3, h);
      } else {
        if (!read_masks(r, after_header, count, h)) return fail(error, "file cut short in its colour masks");
        after_header += 4 * count;
      }
      if (!check_masks(*h, error)) return false;
      break;
    }
    case kJpeg:
      if (!h->os2) return fail(error, "bitmaps holding a JPEG are not supported");
      if (b != 24) return fail(error, "bad bit count " + std::to_string(b) + " for RLE24");
      break;
    case kPng:
      return fail(error, "bitmaps holding a PNG are not supported");
    default:
      return fail(error, "unknown compression " + std::to_string(h->compression));
  }
  if (h->top_down && h->compression != kRgb && h->compression != kBitfields &&
      h->compression != kAlphaBitfields)
    return fail(error, "a compressed bitmap cannot be stored top-down");

  if (b <= 8) {
    const std::uint64_t entry = info_size == 12 ? 3 : 4;
    const std::uint64_t room =
        h->data_offset > after_header ? (h->data_offset - after_header) / entry : 0;
    if (colours_used > room) return fail(error, "colour table runs into the pixel data");
    std::uint64_t count = colours_used != 0 ? colours_used : std::min<std::uint64_t>(room, 1u << b);
    count = std::min<std::uint64_t>(count, 1u << b);
    if (count == 0) return fail(error, "colour table is missing");
    if (!r.has(after_header, count * entry)) return fail(error, "file cut short in its colour table");
    for (std::uint64_t i = 0; i < count; ++i) {
      const std::uint64_t at = after_header + i * entry;
      h->palette_grey.push_back(grey_of(r.u8(at + 2), r.u8(at + 1), r.u8(at)));
    }
  }
  if (h->data_offset >= r.size()) return fail(error, "pixel data lies outside the file");
  return check_pixel_budget(h->width, h->height, error);
}

struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint32_t max = 0;

  explicit Channel(std::uint32_t m) : mask(m) {
    if (m == 0) return;
    shift = std::countr_zero(m);
    max = m >> shift;
  }
  // The channel scaled to 0..255; `none` when the mask is empty.
  int value(std::uint32_t pixel, int none) const {
    if (max == 0) return none;
    return static_cast<int>((static_cast<std::uint64_t>((pixel & mask) >> shift) * 255 + max / 2) / max);
  }
};

bool decode_rows(const Reader& r, const Header& h, GreyPicture* out, std::string* error) {
  const std::uint64_t stride = (std::uint64_t{h.width} * h.bits + 31) / 32 * 4;
  if (!r.has(h.data_offset, stride * h.height)) return fail(error, "pixel data cut short");
  const Channel red(h.masks[0]), green(h.masks[1]), blue(h.masks[2]), alpha(h.masks[3]);
  const std::size_t colours = h.palette_grey.size();
  for (std::uint32_t row = 0; row < h.height; ++row) {
    const std::uint32_t y = h.top_down ? row : h.height - 1 - row;
    std::uint8_t* dst = out->pixels.data() + std::size_t{y} * h.width;
    const std::uint64_t at = h.data_offset + stride * row;
    if (h.bits <= 8) {
      const unsigned per_byte = 8 / h.bits, mask = (1u << h.bits) - 1;
      for (std::uint32_t x = 0; x < h.width; ++x) {
        const unsigned shift = 8 - h.bits * (x % per_byte + 1);
        const unsigned index = (r.u8(at + x / per_byte) >> shift) & mask;
        if (index >= colours)
          return fail(error, "colour index " + std::to_string(index) + " lies outside the colour table of " +
                                 std::to_string(colours) + " colours");
        dst[x] = static_cast<std::uint8_t>(h.palette_grey[index]);
      }
    } else if (h.bits == 24) {
      for (std::uint32_t x = 0; x < h.width; ++x) {
        const std::uint64_t p = at + 3 * std::uint64_t{x};
        dst[x] = grey_of(r.u8(p + 2), r.u8(p + 1), r.u8(p));
      }
    } else {
      for (std::uint32_t x = 0; x < h.width; ++x) {
        const std::uint32_t v = h.bits == 16 ? r.u16(at + 2 * std::uint64_t{x}) : r.u32(at + 4 * std::uint64_t{x});
        const int grey = grey_of(red.value(v, 0), green.value(v, 0), blue.value(v, 0));
        const int a = alpha.value(v, 255);
        dst[x] = static_cast<std::uint8_t>((grey * a + 255 * (255 - a) + 127) / 255);
      }
    }
  }
  return true;
}

// RLE4, RLE8 and RLE24. Pixels that the codes skip stay white.
bool decode_rle(const Reader& r, const Header& h, GreyPicture* out, std::string* error) {
  const unsigned bits = h.compression == kRle8 ? 8 : h.compression == kRle4 ? 4 : 24;
  std::uint64_t p = h.data_offset;
  std::uint32_t x = 0, row = 0;  // row 0 is the bottom row
  auto put = [&](int grey) {
    if (row >= h.height || x >= h.width) return fail(error, "RLE data runs past the edge of the picture");
    out->pixels[std::size_t{h.height - 1 - row} * h.width + x++] = static_cast<std::uint8_t>(grey);
    return true;
  };
  auto index_grey = [&](unsigned index, int* grey) {
    if (index >= h.palette_grey.size())
      return fail(error, "colour index " + std::to_string(index) + " lies outside the colour table");
    *grey = h.palette_grey[index];
    return true;
  };
  for (;;) {
    if (!r.has(p, 2)) return fail(error, "RLE data cut short");
    const unsigned count = r.u8(p), code = r.u8(p + 1);
    p += 2;
    if (count > 0) {
      int grey[2];
      if (bits == 24) {
        if (!r.has(p - 1, 3)) return fail(error, "RLE data cut short");
        grey[0] = grey[1] = grey_of(r.u8(p + 1), r.u8(p), r.u8(p - 1));
        p += 2;
      } else if (bits == 8) {
        if (!index_grey(code, &grey[0])) return false;
        grey[1] = grey[0];
      } else if (!index_grey(code >> 4, &grey[0]) || !index_grey(code & 0xF, &grey[1])) {
        return false;
      }
      for (unsigned i = 0; i < count; ++i)
        if (!put(grey[i % 2])) return false;
    } else if (code == 0) {
      x = 0;
      ++row;
    } else if (code == 1) {
      return true;
    } else if (code == 2) {
      if (!r.has(p, 2)) return fail(error, "RLE data cut short");
      x += r.u8(p);
      row += r.u8(p + 1);
      p += 2;
      if (x > h.width || row > h.height) return fail(error, "RLE delta moves outside the picture");
    } else {
      const std::uint64_t bytes = bits == 24 ? 3ull * code : bits == 8 ? code : (code + 1) / 2;
      if (!r.has(p, bytes)) return fail(error, "RLE data cut short");
      for (unsigned i = 0; i < code; ++i) {
        int grey;
        if (bits == 24) {
          const std::uint64_t q = p + 3ull * i;
          grey = grey_of(r.u8(q + 2), r.u8(q + 1), r.u8(q));
        } else if (bits == 8) {
          if (!index_grey(r.u8(p + i), &grey)) return false;
        } else if (!index_grey(i % 2 == 0 ? r.u8(p + i / 2) >> 4 : r.u8(p + i / 2) & 0xF, &grey)) {
          return false;
        }
        if (!put(grey)) return false;
      }
      p += bytes + (bytes & 1);  // absolute runs are padded to 16 bits
    }
  }
}

}  // namespace

bool bmp_bytes_needed(std::string_view head, std::uint64_t file_size, std::uint64_t* needed,
                      std::string* error) {
  const Reader r(head, file_size);
  Header h;
  if (!parse_header(r, &h, error)) return false;
  const bool rle = h.compression == kRle4 || h.compression == kRle8 || (h.os2 && h.compression == kJpeg);
  const std::uint64_t pixels = std::uint64_t{h.width} * h.height;
  // Run-length data takes at most a little over 3 bytes a pixel (OS/2 RLE24 in
  // runs of one), and two for each line's end.
  const std::uint64_t data = rle ? 4 * pixels + 4 * std::uint64_t{h.height} + 65536
                                 : (std::uint64_t{h.width} * h.bits + 31) / 32 * 4 * h.height;
  *needed = std::min(file_size, h.data_offset + data);
  return true;
}

bool read_bmp_grey(std::string_view file, GreyPicture* picture, std::string* error) {
  const Reader r(file);
  Header h;
  if (!parse_header(r, &h, error)) return false;
  picture->width = h.width;
  picture->height = h.height;
  const bool rle = h.compression == kRle4 || h.compression == kRle8 || (h.os2 && h.compression == kJpeg);
  picture->pixels.assign(std::size_t{h.width} * h.height, rle ? 255 : 0);
  return rle ? decode_rle(r, h, picture, error) : decode_rows(r, h, picture, error);
}

}  // namespace conv
