// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/picture/png_decoder.h"

#include <csetjmp>
#include <cstring>
#include <vector>

#include <png.h>

#include "converters/picture/exif_block.h"
#include "converters/picture/pixel_budget.h"

namespace conv {
namespace {

struct Reader {
  std::string_view file;
  std::size_t at = 0;
  std::string message;
  std::vector<png_bytep> rows;  // here, not on the stack, as a longjmp skips destructors
};

void read_bytes(png_structp png, png_bytep out, png_size_t n) {
  auto* r = static_cast<Reader*>(png_get_io_ptr(png));
  if (n > r->file.size() - r->at) {
    r->message = "file cut short";
    png_longjmp(png, 1);
  }
  std::memcpy(out, r->file.data() + r->at, n);
  r->at += n;
}

[[noreturn]] void on_error(png_structp png, png_const_charp message) {
  auto* r = static_cast<Reader*>(png_get_io_ptr(png));
  if (r->message.empty()) r->message = message;
  png_longjmp(png, 1);
}

// Warnings concern chunks that do not change the pixels (a damaged text or
// colour profile chunk is dropped by libpng).
void on_warning(png_structp, png_const_charp) {}

// libpng takes a buffer of a chunk's stated length before it reads the chunk;
// every stated length is checked against the bytes the file holds first, so a
// damaged length cannot make it take more memory than the file's size.
bool chunks_fit(std::string_view file, std::string* error) {
  std::size_t at = 8;
  while (at + 8 <= file.size()) {
    const auto* b = reinterpret_cast<const unsigned char*>(file.data() + at);
    const std::uint64_t length = std::uint64_t{b[0]} << 24 | b[1] << 16 | b[2] << 8 | b[3];
    if (length + 12 > file.size() - at) break;
    if (file.substr(at + 4, 4) == "IEND") return true;
    at += static_cast<std::size_t>(length) + 12;
  }
  *error = "file cut short";
  return false;
}

int orientation_of(png_structp png, png_infop info) {
  png_uint_32 size = 0;
  png_bytep exif = nullptr;
  if (png_get_eXIf_1(png, info, &size, &exif) == 0 || exif == nullptr) return 1;
  return exif_block_orientation({reinterpret_cast<const char*>(exif), size});
}

// Everything that changes after setjmp lives in *out, *reader or in libpng's
// structures, so a longjmp out of libpng skips no destructor.
bool decode(Reader* reader, OrientedPicture* out, bool* over_budget, std::string* error) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, reader, on_error, on_warning);
  if (png == nullptr) {
    reader->message = "out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, reader, read_bytes);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (!check_pixel_budget(width, height, error)) {
    *over_budget = true;
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  const png_byte type = png_get_color_type(png, info);
  const bool grey = (type & PNG_COLOR_MASK_COLOR) == 0;
  png_set_expand(png);  // palette to RGB, a transparent colour to alpha, 1 to 4 bits to 8
  png_set_strip_16(png);
  if ((type & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS)) {
    const png_color_16 white{0, 255, 255, 255, 255};
    png_set_background(png, &white, PNG_BACKGROUND_GAMMA_SCREEN, 0, 1.0);
  }
  png_set_bgr(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);

  Picture& p = out->picture;
  p.width = width;
  p.height = height;
  if (grey) set_grey_ramp(&p);
  const std::size_t stride = std::size_t{width} * p.bytes_per_pixel();
  if (png_get_rowbytes(png, info) != stride) {
    reader->message = "unexpected row layout";
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  p.pixels.resize(stride * height);
  reader->rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) reader->rows[y] = p.pixels.data() + stride * y;
  png_read_image(png, reader->rows.data());
  png_read_end(png, info);
  out->orientation = orientation_of(png, info);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

bool read_png(std::string_view file, OrientedPicture* png, std::string* error) {
  if (file.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(file.data()), 0, 8) != 0) {
    *error = "not a PNG file";
    return false;
  }
  if (!chunks_fit(file, error)) {
    *png = OrientedPicture();
    return false;
  }
  Reader reader;
  reader.file = file;
  bool over_budget = false;
  if (decode(&reader, png, &over_budget, error)) return true;
  if (!over_budget) *error = reader.message.empty() ? "damaged PNG file" : reader.message;
  *png = OrientedPicture();
  return false;
}

}  // namespace conv
