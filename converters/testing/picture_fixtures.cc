// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/testing/picture_fixtures.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>

#include <cstdio>

#include <gif_lib.h>
#include <jpeglib.h>
#include <libheif/heif.h>
#include <png.h>
#include <tiffio.h>
#include <webp/encode.h>
#include <webp/mux.h>

namespace conv_fixtures {

Rgba pattern(std::uint32_t width, std::uint32_t height, bool alpha) {
  Rgba p{width, height, {}};
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      // The cast keeps the low eight bits, so the ramps wrap instead of stopping at 255: at x = 4,
      // y = 0 red is 300 and is stored as 44. The green sum may pass below zero in unsigned
      // arithmetic and wraps the same way.
      p.pixels.push_back(static_cast<std::uint8_t>(20 + 70 * x + 9 * y));
      p.pixels.push_back(static_cast<std::uint8_t>(200 - 50 * y + 3 * x));
      p.pixels.push_back(static_cast<std::uint8_t>(40 * (x + y) + 15));
      // Four columns get alpha 255, 170, 85 and 0. The max keeps a picture one pixel wide from
      // dividing by zero; its single column stays opaque.
      p.pixels.push_back(alpha ? static_cast<std::uint8_t>(255 - 255 * x / std::max(1u, width - 1)) : 255);
    }
  return p;
}

Rgba blocks(std::uint32_t width, std::uint32_t height) {
  static const std::uint8_t colours[4][3] = {{250, 250, 250}, {10, 10, 10}, {200, 40, 40}, {40, 40, 200}};
  Rgba p{width, height, {}};
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      // Each term is 0 or 1, which picks a quadrant: light top left, dark top right, red bottom
      // left, blue bottom right. With an odd width the left half is the larger: of 5 columns, 0 to
      // 2 give 0 and 3 to 4 give 1.
      const auto& c = colours[(x * 2 / width) + 2 * (y * 2 / height)];
      p.pixels.insert(p.pixels.end(), {c[0], c[1], c[2], 255});
    }
  return p;
}

Rgba framed(std::uint32_t width, std::uint32_t height) {
  // The border is at least two pixels, however small the picture. For 1000 by 600 it is 600 / 40 =
  // 15 pixels and the disc's radius is 120.
  const std::uint32_t border = std::max(2u, std::min(width, height) / 40);
  const double cx = width / 2.0, cy = height / 2.0, r = std::min(width, height) / 5.0;
  Rgba p{width, height, {}};
  p.pixels.reserve(std::size_t{width} * height * 4);
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      // The ramp runs from 90 to at most 239, so it meets neither the disc's 40 nor the border's
      // 0.
      std::uint8_t g = static_cast<std::uint8_t>(90 + 150 * x / width);
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r) g = 40;
      // The border is set last and so wins over both the ramp and the disc.
      if (x < border || y < border || x >= width - border || y >= height - border) g = 0;
      p.pixels.insert(p.pixels.end(), {g, g, g, 255});
    }
  return p;
}

std::string make_jpeg(const Rgba& p, int quality) {
  jpeg_compress_struct c{};
  // With the standard error manager a libjpeg error prints its message and ends the process; it
  // does not come back as an exception.
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates the buffer and may replace it as the data grows. Pointer and size are final
  // only after jpeg_finish_compress, and the buffer is then released here with free.
  jpeg_mem_dest(&c, &buffer, &size);
  c.image_width = p.width;
  c.image_height = p.height;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space, so that is set first; they also reset the
  // quality tables, so the quality comes after.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<std::uint8_t> row(std::size_t{p.width} * 3);
  while (c.next_scanline < c.image_height) {
    const std::uint8_t* in = p.pixels.data() + std::size_t{c.next_scanline} * p.width * 4;
    // Alpha is dropped, not blended: three of every four bytes are copied. jpeg_write_scanlines
    // advances next_scanline, which ends the outer loop.
    for (std::uint32_t x = 0; x < p.width; ++x) std::copy(in + 4 * x, in + 4 * x + 3, row.data() + 3 * x);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::string out(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return out;
}

namespace {

// giflib takes a count other than n as a failed write, so the full length is returned. UserData is
// the string given to EGifOpen.
int gif_append(GifFileType* gif, const GifByteType* bytes, int n) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), n);
  return n;
}

}  // namespace

std::string make_gif(const Rgba& p) {
  std::string out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, gif_append, &error);
  if (gif == nullptr) throw std::runtime_error("EGifOpen failed");
  std::vector<GifColorType> greys(256);
  // Entry i is the grey of level i, so a sample can serve directly as its own palette index and no
  // colour search is needed.
  for (int i = 0; i < 256; ++i) {
    const auto v = static_cast<GifByteType>(i);
    greys[i] = {v, v, v};
  }
  ColorMapObject* map = GifMakeMapObject(256, greys.data());
  EGifPutScreenDesc(gif, static_cast<int>(p.width), static_cast<int>(p.height), 8, 0, map);
  // No local map is passed, so the image uses the global one from the screen description.
  EGifPutImageDesc(gif, 0, 0, static_cast<int>(p.width), static_cast<int>(p.height), false, nullptr);
  std::vector<GifPixelType> row(p.width);
  for (std::uint32_t y = 0; y < p.height; ++y) {
    for (std::uint32_t x = 0; x < p.width; ++x) row[x] = p.pixels[(std::size_t{y} * p.width + x) * 4 + 1];
    EGifPutLine(gif, row.data(), static_cast<int>(p.width));
  }
  // Closing writes the trailer and frees the GIF handle, so `out` is complete only after this. The
  // colour map made above is a separate allocation and is freed on its own.
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

// The result is 26 bytes: an 8-byte header, a 2-byte entry count, one 12-byte entry and a 4-byte
// link to the next directory. The two lambdas put every number in the chosen byte order, so the
// layout is written once for both.
std::string exif_block(int orientation, bool little_endian) {
  auto u16 = [&](unsigned v) {
    return little_endian ? std::string{char(v & 0xFF), char(v >> 8)}
                         : std::string{char(v >> 8), char(v & 0xFF)};
  };
  auto u32 = [&](unsigned v) {
    return little_endian ? u16(v & 0xFFFF) + u16(v >> 16) : u16(v >> 16) + u16(v & 0xFFFF);
  };
  std::string b = little_endian ? "II" : "MM";
  // After the byte order mark come the TIFF number 42, the directory's offset (8, right behind the
  // header) and the count of entries.
  b += u16(42) + u32(8) + u16(1);
  // One SHORT fills only half of the four-byte value field. It has to stand in the first half in
  // either byte order, so the two zero bytes follow it.
  b += u16(0x0112) + u16(3) + u32(1) + u16(orientation) + u16(0);
  // A zero link means that no further directory follows.
  b += u32(0);
  return b;
}

namespace {

void png_append(png_structp png, png_bytep data, png_size_t n) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), n);
}
void png_flush_nothing(png_structp) {}

// Maps 0 to 255 onto the full range of the depth, rounding to nearest. At depth 4, 128 gives (128
// * 15 + 127) / 255 = 8; at depth 1, 127 gives 0 and 128 gives 1; at depth 16 the result is v *
// 257.
std::uint16_t scale(std::uint8_t v, int depth) {
  return static_cast<std::uint16_t>((v * ((1u << depth) - 1) + 127) / 255);
}

}  // namespace

std::string make_png(const Rgba& p, const PngOptions& o) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this point, where it is turned into an exception.
  if (setjmp(png_jmpbuf(png))) throw std::runtime_error("libpng could not write the fixture");
  png_set_write_fn(png, &out, png_append, png_flush_nothing);
  png_set_IHDR(png, info, p.width, p.height, o.bit_depth, o.colour_type,
               o.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  std::map<std::uint32_t, int> index;
  std::vector<png_byte> alphas;
  // Entries are numbered in the order their colours first appear. Alpha is part of the key, so one
  // colour with two alphas takes two entries, and `alphas` stays in step with `palette`.
  if (o.colour_type == PNG_COLOR_TYPE_PALETTE) {
    for (std::size_t i = 0; i < p.pixels.size(); i += 4) {
      const std::uint32_t key =
          p.pixels[i] << 24 | p.pixels[i + 1] << 16 | p.pixels[i + 2] << 8 | p.pixels[i + 3];
      if (index.count(key)) continue;
      index[key] = static_cast<int>(palette.size());
      palette.push_back({p.pixels[i], p.pixels[i + 1], p.pixels[i + 2]});
      alphas.push_back(p.pixels[i + 3]);
    }
    // An index has to fit in one sample: depth 4 leaves room for 16 entries, depth 1 for 2.
    if (palette.size() > (1u << o.bit_depth)) throw std::runtime_error("too many colours for the palette");
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    // A palette whose entries are all opaque gets no tRNS chunk.
    if (std::any_of(alphas.begin(), alphas.end(), [](png_byte a) { return a != 255; }))
      png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
  }
  std::string exif;
  if (o.exif_orientation != 0) {
    exif = exif_block(o.exif_orientation);
    png_set_eXIf_1(png, info, static_cast<png_uint_32>(exif.size()),
                   reinterpret_cast<png_bytep>(exif.data()));
  }
  png_write_info(png, info);
  // PNG stores 16-bit samples high byte first, while the rows here are built low byte first. The
  // swap is a transformation of the row data, so it is set after png_write_info and before the
  // first row.
  if (o.bit_depth == 16) png_set_swap(png);  // rows below are little-endian
  const int channels = o.colour_type == 0 || o.colour_type == 3 ? 1
                       : o.colour_type == 4                     ? 2
                       : o.colour_type == 2                     ? 3
                                                                : 4;
  // All rows are kept until the end because png_write_image needs them together: an interlaced
  // picture is written in several passes over the same rows.
  std::vector<std::vector<png_byte>> rows;
  for (std::uint32_t y = 0; y < p.height; ++y) {
    std::vector<std::uint16_t> samples;
    for (std::uint32_t x = 0; x < p.width; ++x) {
      const std::uint8_t* px = &p.pixels[(std::size_t{y} * p.width + x) * 4];
      if (o.colour_type == 3) {
        // The key is built exactly as in the first pass, so each lookup finds an entry. An index
        // is not a brightness and must not go through scale().
        samples.push_back(static_cast<std::uint16_t>(index[px[0] << 24 | px[1] << 16 | px[2] << 8 | px[3]]));
        continue;
      }
      if (channels <= 2) samples.push_back(scale(px[1], o.bit_depth));
      if (channels >= 3)
        for (int c = 0; c < 3; ++c) samples.push_back(scale(px[c], o.bit_depth));
      if (channels == 2 || channels == 4) samples.push_back(scale(px[3], o.bit_depth));
    }
    // Rounded up to whole bytes: 5 samples of 2 bits are 10 bits and take 2 bytes.
    std::vector<png_byte> row((p.width * channels * o.bit_depth + 7) / 8);
    for (std::size_t i = 0; i < samples.size(); ++i) {
      if (o.bit_depth == 16) {
        row[2 * i] = static_cast<png_byte>(samples[i] & 0xFF);
        row[2 * i + 1] = static_cast<png_byte>(samples[i] >> 8);
      } else if (o.bit_depth == 8) {
        row[i] = static_cast<png_byte>(samples[i]);
      } else {
        const std::size_t bit = i * o.bit_depth;
        // Samples below 8 bits are packed from the high end of each byte. At depth 2, sample 5
        // starts at bit 10, so it goes into byte 1 shifted left by 8 - 2 - 2 = 4. The row starts
        // as zeros, which lets |= add one sample at a time.
        row[bit / 8] |= static_cast<png_byte>(samples[i] << (8 - o.bit_depth - bit % 8));
      }
    }
    rows.push_back(std::move(row));
  }
  std::vector<png_bytep> pointers;
  for (auto& r : rows) pointers.push_back(r.data());
  png_write_image(png, pointers.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

namespace {

// Stands in for a file on disk behind libtiff's callbacks. `at` is the one position that reads,
// writes and seeks share, and it may lie beyond the end of `data`.
struct MemoryFile {
  std::string data;
  toff_t at = 0;
};

tmsize_t mem_read(thandle_t h, void* out, tmsize_t n) {
  auto* f = static_cast<MemoryFile*>(h);
  // At or past the end the count is 0, which also keeps the subtraction from wrapping; near the
  // end the read is short.
  const std::size_t count = f->at >= f->data.size() ? 0 : std::min<std::size_t>(n, f->data.size() - f->at);
  std::memcpy(out, f->data.data() + f->at, count);
  f->at += count;
  return static_cast<tmsize_t>(count);
}
tmsize_t mem_write(thandle_t h, void* in, tmsize_t n) {
  auto* f = static_cast<MemoryFile*>(h);
  // The data only grows when the write passes the end, so libtiff can go back and patch offsets
  // already written. A gap left by a seek past the end is filled with zeros.
  if (f->data.size() < f->at + n) f->data.resize(f->at + n);
  std::memcpy(f->data.data() + f->at, in, n);
  f->at += n;
  return n;
}
toff_t mem_seek(thandle_t h, toff_t offset, int whence) {
  auto* f = static_cast<MemoryFile*>(h);
  // toff_t is unsigned, so a negative offset arrives wrapped and the addition wraps it back to the
  // right place.
  f->at = (whence == SEEK_CUR ? f->at : whence == SEEK_END ? f->data.size() : 0) + offset;
  return f->at;
}
int mem_close(thandle_t) { return 0; }
toff_t mem_size(thandle_t h) { return static_cast<MemoryFile*>(h)->data.size(); }
// Returning 0 says that the file cannot be mapped, so libtiff goes through mem_read instead.
int mem_map(thandle_t, void**, toff_t*) { return 0; }
void mem_unmap(thandle_t, void*, toff_t) {}

}  // namespace

std::string make_tiff(const Rgba& p, const TiffOptions& o) {
  MemoryFile file;
  TIFF* tif = TIFFClientOpen("fixture", "w", &file, mem_read, mem_write, mem_seek, mem_close, mem_size,
                             mem_map, mem_unmap);
  if (tif == nullptr) throw std::runtime_error("libtiff could not write the fixture");
  const int colour = o.grey ? 1 : 3;
  // Grey has 1 sample, grey with alpha 2, RGB 3 and RGBA 4. The `stored` buffer below is packed
  // with exactly that many bytes per pixel.
  const int samples = colour + (o.alpha ? 1 : 0);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, p.width);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, p.height);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, o.grey ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, o.compression);
  TIFFSetField(tif, TIFFTAG_ORIENTATION, o.orientation);
  if (o.alpha) {
    // Unassociated means that the colours are not multiplied by alpha, which is how Rgba holds
    // them.
    const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
  }
  std::vector<std::uint8_t> stored;
  for (std::size_t i = 0; i < p.pixels.size(); i += 4) {
    if (o.grey) {
      stored.push_back(p.pixels[i + 1]);
    } else {
      stored.insert(stored.end(), {p.pixels[i], p.pixels[i + 1], p.pixels[i + 2]});
    }
    if (o.alpha) stored.push_back(p.pixels[i + 3]);
  }
  const std::size_t row_bytes = std::size_t{p.width} * samples;
  if (o.tiled) {
    constexpr std::uint32_t kTile = 16;
    TIFFSetField(tif, TIFFTAG_TILEWIDTH, kTile);
    TIFFSetField(tif, TIFFTAG_TILELENGTH, kTile);
    std::vector<std::uint8_t> tile(kTile * kTile * samples);
    for (std::uint32_t ty = 0; ty < p.height; ty += kTile)
      for (std::uint32_t tx = 0; tx < p.width; tx += kTile) {
        // Each tile is written at its full 16 by 16 size even where the picture ends inside it.
        // Clearing it first makes that padding zero instead of remains of the previous tile: at
        // width 20, the second tile holds 4 picture columns and 12 of padding.
        std::fill(tile.begin(), tile.end(), 0);
        for (std::uint32_t y = ty; y < std::min(p.height, ty + kTile); ++y)
          for (std::uint32_t x = tx; x < std::min(p.width, tx + kTile); ++x)
            std::memcpy(&tile[((y - ty) * kTile + (x - tx)) * samples], &stored[y * row_bytes + x * samples],
                        samples);
        TIFFWriteTile(tif, tile.data(), tx, ty, 0, 0);
      }
  } else {
    // Two rows a strip, so a picture more than two rows high has several strips; 5 rows make
    // strips of 2, 2 and 1.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 2);
    for (std::uint32_t y = 0; y < p.height; ++y) TIFFWriteScanline(tif, &stored[y * row_bytes], y, 0);
  }
  // Closing writes out what is still buffered and the directory, so the data is taken only
  // afterwards.
  TIFFClose(tif);
  return file.data;
}

std::string make_webp(const Rgba& p, const WebpOptions& o) {
  std::uint8_t* coded = nullptr;
  std::vector<std::uint8_t> pixels = p.pixels;
  // The encoder is given RGBA in both cases; making every pixel opaque is what leaves the picture
  // without transparency.
  if (!o.alpha)
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  const int stride = static_cast<int>(p.width * 4);
  const std::size_t size = o.lossless
                               ? WebPEncodeLosslessRGBA(pixels.data(), p.width, p.height, stride, &coded)
                               : WebPEncodeRGBA(pixels.data(), p.width, p.height, stride, 90, &coded);
  if (size == 0) throw std::runtime_error("libwebp could not write the fixture");
  std::string out(reinterpret_cast<const char*>(coded), size);
  WebPFree(coded);
  // Without an orientation the encoder's output is already a whole file. Metadata needs the
  // extended container, which the mux below builds around the same coded image.
  if (o.exif_orientation == 0) return out;
  WebPMux* mux = WebPMuxNew();
  const WebPData image{reinterpret_cast<const std::uint8_t*>(out.data()), out.size()};
  // The 1 asks the mux to copy the data, so `out` can be overwritten later while the mux still
  // exists.
  WebPMuxSetImage(mux, &image, 1);
  // Big-endian here, while make_png takes the little-endian default, so the two formats between
  // them exercise both byte orders.
  const std::string exif = exif_block(o.exif_orientation, false);
  const WebPData chunk{reinterpret_cast<const std::uint8_t*>(exif.data()), exif.size()};
  WebPMuxSetChunk(mux, "EXIF", &chunk, 1);
  WebPData assembled;
  WebPDataInit(&assembled);
  if (WebPMuxAssemble(mux, &assembled) != WEBP_MUX_OK) throw std::runtime_error("libwebpmux failed");
  out.assign(reinterpret_cast<const char*>(assembled.bytes), assembled.size);
  WebPDataClear(&assembled);
  WebPMuxDelete(mux);
  return out;
}

// x265, the HEVC encoder libheif uses, keeps one block of its own to the end;
// only the fixtures encode, so only test programs carry this.
extern "C" const char* __lsan_default_suppressions() { return "leak:libx265\n"; }

namespace {

// The writer callback may be called with the file in pieces, so it appends; `user` is the string
// handed to heif_context_write.
heif_error heif_append(heif_context*, const void* data, size_t size, void* user) {
  static_cast<std::string*>(user)->append(static_cast<const char*>(data), size);
  return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

void check(const heif_error& e) {
  if (e.code != heif_error_Ok) throw std::runtime_error(std::string("libheif: ") + e.message);
}

}  // namespace

std::string make_heif(const Rgba& p, const HeifOptions& o) {
  heif_context* context = heif_context_alloc();
  heif_image* image = nullptr;
  check(heif_image_create(static_cast<int>(p.width), static_cast<int>(p.height), heif_colorspace_RGB,
                          o.alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, &image));
  check(heif_image_add_plane(image, heif_channel_interleaved, static_cast<int>(p.width),
                             static_cast<int>(p.height), 8));
  int stride = 0;
  // A row in libheif's plane may be longer than width * bpp, so rows are found by the stride it
  // reports and not by the picture's width.
  std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
  const int bpp = o.alpha ? 4 : 3;
  for (std::uint32_t y = 0; y < p.height; ++y)
    for (std::uint32_t x = 0; x < p.width; ++x)
      std::memcpy(plane + y * stride + x * bpp, &p.pixels[(std::size_t{y} * p.width + x) * 4], bpp);
  heif_encoder* encoder = nullptr;
  check(heif_context_get_encoder_for_format(context, o.avif ? heif_compression_AV1 : heif_compression_HEVC,
                                            &encoder));
  // The coding is lossy even at this quality, so a decoded picture is better compared through
  // mean_difference than byte by byte.
  heif_encoder_set_lossy_quality(encoder, 95);
  heif_encoding_options* options = heif_encoding_options_alloc();
  // The pixels are encoded unturned and the orientation is recorded beside them, so a reader has
  // to apply it. The cast works because the enumeration uses the EXIF numbers 1 to 8.
  options->image_orientation = static_cast<heif_orientation>(o.orientation);
  check(heif_context_encode_image(context, image, encoder, options, nullptr));
  heif_encoding_options_free(options);
  heif_encoder_release(encoder);
  heif_image_release(image);
  std::string out;
  // The 1 is the version of the writer structure, which tells libheif which fields it has.
  heif_writer writer{1, heif_append};
  check(heif_context_write(context, &writer, &out));
  heif_context_free(context);
  return out;
}

}  // namespace conv_fixtures

namespace conv_fixtures {

std::vector<std::uint8_t> expected_pixels(const Rgba& p, bool grey) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i < p.pixels.size(); i += 4) {
    const unsigned a = p.pixels[i + 3];
    // Blends with white and rounds to nearest: alpha 255 gives c and alpha 0 gives 255. For c =
    // 100 and a = 128 it is (12800 + 32385 + 127) / 255 = 177.
    auto lay = [a](unsigned c) { return static_cast<std::uint8_t>((c * a + 255 * (255 - a) + 127) / 255); };
    if (grey) {
      out.push_back(lay(p.pixels[i + 1]));
    } else {
      out.insert(out.end(), {lay(p.pixels[i + 2]), lay(p.pixels[i + 1]), lay(p.pixels[i])});
    }
  }
  return out;
}

double mean_difference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  // Buffers of different sizes, or empty ones, give a huge value, so a test for a small difference
  // fails. This also avoids dividing by zero.
  if (a.size() != b.size() || a.empty()) return 1e9;
  double sum = 0;
  // The samples are widened to int so that the difference can be negative before abs. {10, 20}
  // against {13, 19} gives (3 + 1) / 2 = 2.
  for (std::size_t i = 0; i < a.size(); ++i) sum += std::abs(int{a[i]} - int{b[i]});
  return sum / a.size();
}

}  // namespace conv_fixtures
