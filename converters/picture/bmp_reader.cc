// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/picture/bmp_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "converters/picture/pixel_budget.h"

namespace conv {
namespace {

// Decodes a bitmap held in memory into grey pixels, top row first. parse_header checks the info
// header, the compression with its masks, the colour table and the pixel budget in that order, as
// later steps rely on fields filled in by earlier ones. The resulting Header steers either
// decode_rows for plain rows or RleDecoder for run-length codes. bmp_bytes_needed does the same
// parsing on the first bytes alone, given the size of the whole file. Failures travel up as false
// with a message.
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
  // Changes the meaning of compression 3 and 4, so it must be set before check_compression runs.
  bool os2 = false;
  // Filled in only for 16 and 32 bits; a zero mask means the channel is absent.
  std::array<std::uint32_t, 4> masks{};  // red, green, blue, alpha
  // Empty above 8 bits. Its size is the limit for colour indexes and may be below 2^bits.
  std::vector<int> palette_grey;         // grey of each colour table entry
  std::uint64_t data_offset = 0;
};

// The file's bytes, or only its first ones (with the size of the whole file).
class Reader {
 public:
  explicit Reader(std::string_view file) : f_(file), size_(file.size()) {}
  Reader(std::string_view head, std::uint64_t file_size) : f_(head), size_(file_size) {}
  // Subtracting instead of adding keeps a huge `at` or `n` from wrapping round. u8, u16 and u32
  // check nothing themselves, so this has to be asked before them.
  bool has(std::uint64_t at, std::uint64_t n) const { return at <= f_.size() && n <= f_.size() - at; }
  std::uint8_t u8(std::uint64_t at) const { return static_cast<std::uint8_t>(f_[at]); }
  std::uint16_t u16(std::uint64_t at) const { return u8(at) | u8(at + 1) << 8; }
  std::uint32_t u32(std::uint64_t at) const {
    return u16(at) | static_cast<std::uint32_t>(u16(at + 2)) << 16;
  }
  // May be larger than what has() allows, when only the head was given.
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

// Masks beyond `count` keep their zero, which later reads as an absent channel.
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
  // A 16-bit pixel has no bits up there for a mask to pick.
  if (h.bits == 16 && seen > 0xFFFF) return fail(error, "colour masks exceed 16 bits");
  // One or two empty colour masks pass, and those colours read as 0.
  if ((h.masks[0] | h.masks[1] | h.masks[2]) == 0) return fail(error, "colour masks are empty");
  return true;
}

// Where the info header lies and what of it the later steps need.
struct InfoHeader {
  std::uint64_t at = 0;
  std::uint32_t size = 0;
  std::uint32_t colours_used = 0;
  std::uint64_t after = 0;  // the first byte past it (and past masks that follow it)
};

// The file header and the info header's size, dimensions and bit count.
bool read_info_header(const Reader& r, Header* h, InfoHeader* info, std::string* error) {
  std::uint64_t base = 0;
  // An OS/2 bitmap array starts with its own 14 bytes; the first bitmap follows,
  // with its offsets counted from the start of the file.
  if (r.has(0, 2) && r.u8(0) == 'B' && r.u8(1) == 'A') base = 14;
  // 18 bytes are the file header's 14 and the 4 of the info header's size field, which is read
  // below.
  if (!r.has(base, 18) || r.u8(base) != 'B' || r.u8(base + 1) != 'M') return fail(error, "not a BMP file");
  h->data_offset = r.u32(base + 10);
  info->at = base + 14;
  const std::uint64_t at = info->at;
  const std::uint32_t size = info->size = r.u32(at);
  if (size != 12 && size < 16) return fail(error, "bad header size " + std::to_string(size));
  // With the check above, this lets through 12, 16 to 64, 108 and 124.
  if (size > 64 && size != 108 && size != 124) return fail(error, "bad header size " + std::to_string(size));
  // Once this holds, fields that lie within `size` can be read without further checks.
  if (!r.has(at, size)) return fail(error, "file cut short in its header");
  info->after = at + size;

  // 64 bits, so that negating a height of -2147483648 does not overflow.
  std::int64_t width, height;
  std::uint16_t planes;
  if (size == 12) {
    width = r.u16(at + 4);
    height = r.u16(at + 6);
    planes = r.u16(at + 8);
    h->bits = r.u16(at + 10);
    h->os2 = true;
  } else {
    width = static_cast<std::int32_t>(r.u32(at + 4));
    height = static_cast<std::int32_t>(r.u32(at + 8));
    planes = r.u16(at + 12);
    h->bits = r.u16(at + 14);
    // A short header may end before these fields. Without a compression field the bitmap counts as
    // uncompressed; a colour count of 0 lets read_palette work out the number.
    h->compression = size >= 20 ? r.u32(at + 16) : kRgb;
    info->colours_used = size >= 36 ? r.u32(at + 32) : 0;
    h->os2 = is_os2_v2_size(size);
  }
  if (planes != 1) return fail(error, "bad number of planes " + std::to_string(planes));
  if (width <= 0) return fail(error, "bad width " + std::to_string(width));
  if (height == 0) return fail(error, "bad height 0");
  // A negative height marks rows stored from the top: -2 becomes height 2 with top_down set.
  h->top_down = height < 0;
  if (h->top_down) height = -height;
  h->width = static_cast<std::uint32_t>(width);
  h->height = static_cast<std::uint32_t>(height);
  return true;
}

// The compression and the bit count must go together; the colour masks of a
// bit-field bitmap are read, from the header or from just behind it.
bool check_compression(const Reader& r, Header* h, InfoHeader* info, std::string* error) {
  const std::uint16_t b = h->bits;
  switch (h->compression) {
    case kRgb:
      if (b == 64) return fail(error, "64-bit bitmaps are not supported");
      if (b != 1 && b != 2 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32)
        return fail(error, "bad bit count " + std::to_string(b));
      // Without masks of its own a 16-bit pixel has five bits a colour: 0x7FFF is white, and the
      // top bit is ignored.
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
      // From 52 bytes on the header itself holds the masks at offset 40, and from 56 bytes on
      // alpha as well. read_info_header has checked that all `size` bytes are there, so this read
      // cannot fail.
      if (info->size >= 52) {
        read_masks(r, info->at + 40, info->size >= 56 ? 4 : 3, h);
      } else {
        if (!read_masks(r, info->after, count, h)) return fail(error, "file cut short in its colour masks");
        info->after += 4 * count;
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
  // RleDecoder counts rows from the bottom and does not look at top_down.
  if (h->top_down && h->compression != kRgb && h->compression != kBitfields &&
      h->compression != kAlphaBitfields)
    return fail(error, "a compressed bitmap cannot be stored top-down");
  return true;
}

// The colour table of a bitmap of up to 8 bits, as grey levels.
bool read_palette(const Reader& r, const InfoHeader& info, Header* h, std::string* error) {
  const std::uint16_t b = h->bits;
  // Entries are stored blue, green, red; the fourth byte, absent after a 12-byte header, is
  // skipped.
  const std::uint64_t entry = info.size == 12 ? 3 : 4;
  // The table has to fit between the headers and the pixel data: headers ending at 54 and data at
  // 70 leave (70 - 54) / 4 = 4 entries. The comparison keeps the unsigned difference from wrapping
  // when the data starts earlier.
  const std::uint64_t room = h->data_offset > info.after ? (h->data_offset - info.after) / entry : 0;
  if (info.colours_used > room) return fail(error, "colour table runs into the pixel data");
  // A count of 0 stands for the full 2^bits, cut to the room there is. The next line cuts larger
  // counts as well, since no index could reach the extra entries.
  std::uint64_t count = info.colours_used != 0 ? info.colours_used : std::min<std::uint64_t>(room, 1u << b);
  count = std::min<std::uint64_t>(count, 1u << b);
  if (count == 0) return fail(error, "colour table is missing");
  if (!r.has(info.after, count * entry)) return fail(error, "file cut short in its colour table");
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t at = info.after + i * entry;
    h->palette_grey.push_back(grey_of(r.u8(at + 2), r.u8(at + 1), r.u8(at)));
  }
  return true;
}

bool parse_header(const Reader& r, Header* h, std::string* error) {
  InfoHeader info;
  if (!read_info_header(r, h, &info, error) || !check_compression(r, h, &info, error)) return false;
  if (h->bits <= 8 && !read_palette(r, info, h, error)) return false;
  // Compared with the size of the whole file, so that the head alone can be judged. Whether the
  // data is complete is left to the decoders.
  if (h->data_offset >= r.size()) return fail(error, "pixel data lies outside the file");
  return check_pixel_budget(h->width, h->height, error);
}

// One channel's bits within a pixel. The mask 0x07E0 gives shift 5 and max 63, so a field of 63
// becomes 255 and one of 32 becomes (32 * 255 + 31) / 63 = 130.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint32_t max = 0;

  explicit Channel(std::uint32_t m) : mask(m) {
    // For 0 countr_zero gives 32, and shifting a 32-bit value that far is undefined. max stays 0
    // and marks the channel as absent.
    if (m == 0) return;
    shift = std::countr_zero(m);
    max = m >> shift;
  }
  // The channel scaled to 0..255; `none` when the mask is empty.
  int value(std::uint32_t pixel, int none) const {
    if (max == 0) return none;
    // A wide mask times 255 would overflow 32 bits; max / 2 rounds to the nearest level.
    return static_cast<int>((static_cast<std::uint64_t>((pixel & mask) >> shift) * 255 + max / 2) / max);
  }
};

bool decode_rows(const Reader& r, const Header& h, GreyPicture* out, std::string* error) {
  // Rows are padded to 32 bits: three 24-bit pixels make 72 bits, so (72 + 31) / 32 * 4 = 12
  // bytes.
  const std::uint64_t stride = (std::uint64_t{h.width} * h.bits + 31) / 32 * 4;
  // This one check covers the pixel reads below, which stay within stride * height.
  if (!r.has(h.data_offset, stride * h.height)) return fail(error, "pixel data cut short");
  const Channel red(h.masks[0]), green(h.masks[1]), blue(h.masks[2]);
  // The bit-field pixel x of the row that starts at `at`.
  const auto pixel_at = [&](std::uint64_t at, std::uint32_t x) -> std::uint32_t {
    return h.bits == 16 ? r.u16(at + 2 * std::uint64_t{x}) : r.u32(at + 4 * std::uint64_t{x});
  };
  // Many programs write an alpha mask and leave every alpha at 0: such a
  // picture is opaque, as browsers show it, not wholly transparent (white).
  bool any_alpha = false;
  if (h.bits > 8 && h.bits != 24 && h.masks[3] != 0) {
    for (std::uint32_t row = 0; row < h.height && !any_alpha; ++row) {
      const std::uint64_t at = h.data_offset + stride * row;
      for (std::uint32_t x = 0; x < h.width && !any_alpha; ++x)
        any_alpha = (pixel_at(at, x) & h.masks[3]) != 0;
    }
  }
  // With an empty mask value() returns its `none`, 255, and the blend below leaves the grey as it
  // is.
  const Channel alpha(any_alpha ? h.masks[3] : 0);
  const std::size_t colours = h.palette_grey.size();
  for (std::uint32_t row = 0; row < h.height; ++row) {
    // The first stored row is normally the bottom one: with height 2 it goes to y = 1.
    const std::uint32_t y = h.top_down ? row : h.height - 1 - row;
    std::uint8_t* dst = out->pixels.data() + std::size_t{y} * h.width;
    const std::uint64_t at = h.data_offset + stride * row;
    if (h.bits <= 8) {
      const unsigned per_byte = 8 / h.bits, mask = (1u << h.bits) - 1;
      for (std::uint32_t x = 0; x < h.width; ++x) {
        // The leftmost pixel sits in the highest bits: at 2 bits, x = 1 has shift 8 - 2 * 2 = 4.
        const unsigned shift = 8 - h.bits * (x % per_byte + 1);
        const unsigned index = (r.u8(at + x / per_byte) >> shift) & mask;
        // The table may hold fewer than 2^bits colours, so an index can fit the mask and still
        // have no entry.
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
        const std::uint32_t v = pixel_at(at, x);
        const int grey = grey_of(red.value(v, 0), green.value(v, 0), blue.value(v, 0));
        const int a = alpha.value(v, 255);
        // Blends with white, rounded to nearest: grey 0 at alpha 128 gives (0 + 255 * 127 + 127) /
        // 255 = 127.
        dst[x] = static_cast<std::uint8_t>((grey * a + 255 * (255 - a) + 127) / 255);
      }
    }
  }
  return true;
}

// RLE4, RLE8 and RLE24. Pixels that the codes skip stay white.
class RleDecoder {
 public:
  // Keeps references and pointers, so its arguments must outlive it. The picture must already have
  // its full size and be filled with white.
  RleDecoder(const Reader& r, const Header& h, GreyPicture* out, std::string* error)
      : r_(r),
        h_(h),
        out_(out),
        error_(error),
        bits_(h.compression == kRle8   ? 8
              : h.compression == kRle4 ? 4
                                       : 24),
        p_(h.data_offset) {}

  // Reads codes of two bytes. A nonzero first byte starts a repeated run; after a zero, 0 ends the
  // line, 1 ends the picture, 2 moves ahead and 3 or more is the length of an absolute run.
  // Success needs the end code: data that stops without it counts as cut short.
  bool decode() {
    for (;;) {
      if (!r_.has(p_, 2)) return fail(error_, "RLE data cut short");
      const unsigned count = r_.u8(p_), code = r_.u8(p_ + 1);
      p_ += 2;
      if (count > 0) {
        if (!repeated_run(count, code)) return false;
      } else if (code == 0) {
        x_ = 0;
        ++row_;
      } else if (code == 1) {
        return true;
      } else if (code == 2) {
        if (!r_.has(p_, 2)) return fail(error_, "RLE data cut short");
        x_ += r_.u8(p_);
        row_ += r_.u8(p_ + 1);
        p_ += 2;
        // A position just past the last column or row is allowed, since an end code may follow;
        // put() refuses to draw there.
        if (x_ > h_.width || row_ > h_.height) return fail(error_, "RLE delta moves outside the picture");
      } else if (!absolute_run(code)) {
        return false;
      }
    }
  }

 private:
  // Checked pixel by pixel, because runs do not wrap: one that is too long for its row is an
  // error.
  bool put(int grey) {
    if (row_ >= h_.height || x_ >= h_.width)
      return fail(error_, "RLE data runs past the edge of the picture");
    out_->pixels[std::size_t{h_.height - 1 - row_} * h_.width + x_++] = static_cast<std::uint8_t>(grey);
    return true;
  }

  bool index_grey(unsigned index, int* grey) {
    if (index >= h_.palette_grey.size())
      return fail(error_, "colour index " + std::to_string(index) + " lies outside the colour table");
    *grey = h_.palette_grey[index];
    return true;
  }

  // `count` pixels of one colour (RLE4: of two, in turn).
  bool repeated_run(unsigned count, unsigned code) {
    int grey[2];
    if (bits_ == 24) {
      // decode() has already read the blue byte as `code`, so the colour starts at p_ - 1 and only
      // two more bytes are used up.
      if (!r_.has(p_ - 1, 3)) return fail(error_, "RLE data cut short");
      grey[0] = grey[1] = grey_of(r_.u8(p_ + 1), r_.u8(p_), r_.u8(p_ - 1));
      p_ += 2;
    } else if (bits_ == 8) {
      if (!index_grey(code, &grey[0])) return false;
      grey[1] = grey[0];
    } else if (!index_grey(code >> 4, &grey[0]) || !index_grey(code & 0xF, &grey[1])) {
      return false;
    }
    // In RLE4 the two greys take turns: count 3 with code 0x13 draws colours 1, 3, 1.
    for (unsigned i = 0; i < count; ++i)
      if (!put(grey[i % 2])) return false;
    return true;
  }

  // `count` pixels given one by one.
  bool absolute_run(unsigned count) {
    // Two RLE4 pixels share a byte, the left one in the high half: five take (5 + 1) / 2 = 3
    // bytes, and 4 with the padding.
    const std::uint64_t bytes = bits_ == 24 ? 3ull * count : bits_ == 8 ? count : (count + 1) / 2;
    if (!r_.has(p_, bytes)) return fail(error_, "RLE data cut short");
    for (unsigned i = 0; i < count; ++i) {
      int grey;
      if (bits_ == 24) {
        const std::uint64_t q = p_ + 3ull * i;
        grey = grey_of(r_.u8(q + 2), r_.u8(q + 1), r_.u8(q));
      } else if (bits_ == 8) {
        if (!index_grey(r_.u8(p_ + i), &grey)) return false;
      } else if (!index_grey(i % 2 == 0 ? r_.u8(p_ + i / 2) >> 4 : r_.u8(p_ + i / 2) & 0xF, &grey)) {
        return false;
      }
      if (!put(grey)) return false;
    }
    p_ += bytes + (bytes & 1);  // absolute runs are padded to 16 bits
    return true;
  }

  const Reader& r_;
  const Header& h_;
  GreyPicture* out_;
  std::string* error_;
  const unsigned bits_;
  std::uint64_t p_;
  std::uint32_t x_ = 0, row_ = 0;  // row 0 is the bottom row
};

bool decode_rle(const Reader& r, const Header& h, GreyPicture* out, std::string* error) {
  return RleDecoder(r, h, out, error).decode();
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
  // White shows where RLE codes skip pixels; decode_rows overwrites the whole picture, so there
  // the start value does not matter.
  picture->pixels.assign(std::size_t{h.width} * h.height, rle ? 255 : 0);
  return rle ? decode_rle(r, h, picture, error) : decode_rows(r, h, picture, error);
}

}  // namespace conv
