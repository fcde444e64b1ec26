// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/picture/tiff_decoder.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <tiffio.h>

#include "converters/picture/pixel_budget.h"

namespace conv {
namespace {

// The file in memory as libtiff's client procedures see it.
struct Source {
  // A view of the caller's bytes, which have to stay in place until the TIFF handle is closed.
  std::string_view file;
  toff_t at = 0;
  std::string message;  // libtiff's first error
};

tmsize_t read_proc(thandle_t h, void* out, tmsize_t n) {
  auto* s = static_cast<Source*>(h);
  // A seek may leave the position past the end. Testing this first keeps the unsigned subtraction
  // below from wrapping.
  if (n < 0 || s->at >= s->file.size()) return 0;
  // Near the end the read comes out short: 10 bytes asked for with 4 left gives 4, and libtiff
  // judges from the returned count.
  const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(n), s->file.size() - s->at);
  std::memcpy(out, s->file.data() + s->at, count);
  s->at += count;
  return static_cast<tmsize_t>(count);
}

// The file is opened for reading only, so a write reports failure.
tmsize_t write_proc(thandle_t, void*, tmsize_t) { return -1; }

toff_t seek_proc(thandle_t h, toff_t offset, int whence) {
  auto* s = static_cast<Source*>(h);
  // toff_t is unsigned, so a negative offset arrives as a huge number and the sum wraps to the
  // right place. With 100 bytes, SEEK_END and -8 give 92.
  const toff_t base = whence == SEEK_CUR ? s->at : whence == SEEK_END ? s->file.size() : 0;
  s->at = base + offset;
  return s->at;
}

// The memory belongs to the caller, so there is nothing to close.
int close_proc(thandle_t) { return 0; }
toff_t size_proc(thandle_t h) { return static_cast<Source*>(h)->file.size(); }

// Returning 1 tells libtiff that the whole file is mapped, so it can use the bytes where they lie.
// The const is cast away only because the interface asks for a plain pointer.
int map_proc(thandle_t h, void** base, toff_t* size) {
  auto* s = static_cast<Source*>(h);
  *base = const_cast<char*>(s->file.data());
  *size = s->file.size();
  return 1;
}

// Nothing was really mapped, so nothing is undone.
void unmap_proc(thandle_t, void*, toff_t) {}

int on_error(TIFF*, void* user, const char*, const char* format, va_list args) {
  auto* s = static_cast<Source*>(user);
  // The first error is kept, since later ones are often only its consequences.
  if (s->message.empty()) {
    char text[256];
    // vsnprintf cuts a longer message at 255 characters and still ends it with a zero.
    std::vsnprintf(text, sizeof text, format, args);
    s->message = text;
  }
  // A non-zero result marks the error as handled, which keeps libtiff from passing it on to its
  // global handler.
  return 1;
}

// Warnings name tags that libtiff passes over; the pixels do not depend on them.
int on_warning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// These deleters let each early return in read_tiff release the handle and the options.
struct TiffClose {
  void operator()(TIFF* tif) const { TIFFClose(tif); }
};
struct OptionsFree {
  void operator()(TIFFOpenOptions* o) const { TIFFOpenOptionsFree(o); }
};

// No single buffer libtiff takes for a strip or tile may exceed what the
// largest picture needs at four bytes a pixel.
constexpr tmsize_t kLargestBuffer = static_cast<tmsize_t>(kPixelBudget * 4);
// Rows converted at a time, so that the four-byte pixels never exist for the whole of a tall
// picture: at a width of 8192 a band takes 8192 * 64 * 4 bytes, or 2 MiB.
constexpr std::uint32_t kBandRows = 64;

struct Layout {
  bool grey = false;
  // libtiff multiplies colour by alpha when the alpha is unassociated, except
  // for grey pictures, whose grey it hands as stored.
  bool premultiplied = true;
};

Layout layout_of(TIFF* tif) {
  std::uint16_t photometric = 0, samples = 1, extra = 0;
  std::uint16_t* extra_types = nullptr;
  Layout layout;
  // Without a photometric tag the defaults stand: colour, with alpha already multiplied in.
  if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric)) return layout;
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extra, &extra_types);
  // Extra samples such as alpha are taken off first: grey with alpha has 2 samples, 1 of them
  // extra, which leaves the single grey one.
  layout.grey = (photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE) &&
                samples - extra == 1;
  layout.premultiplied =
      !(layout.grey && extra >= 1 && extra_types != nullptr && extra_types[0] == EXTRASAMPLE_UNASSALPHA);
  return layout;
}

// Prefers libtiff's own message to the fallback. It returns false so that a caller can report and
// leave in one statement.
bool fail(Source* source, const char* fallback, std::string* error) {
  *error = source->message.empty() ? fallback : source->message;
  return false;
}

}  // namespace

bool read_tiff(std::string_view file, OrientedPicture* tiff, std::string* error) {
  *tiff = OrientedPicture();
  if (file.size() < 8 || !(file.substr(0, 4) == std::string_view("II*\0", 4) ||
                           file.substr(0, 4) == std::string_view("MM\0*", 4) ||
                           file.substr(0, 4) == std::string_view("II+\0", 4) ||
                           file.substr(0, 4) == std::string_view("MM\0+", 4))) {
    *error = "not a TIFF file";
    return false;
  }
  // Declared before the options and the handle, so it is destroyed after them; closing the handle
  // still calls back with this address.
  Source source;
  source.file = file;
  std::unique_ptr<TIFFOpenOptions, OptionsFree> options(TIFFOpenOptionsAlloc());
  TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kLargestBuffer);
  TIFFOpenOptionsSetErrorHandlerExtR(options.get(), on_error, &source);
  TIFFOpenOptionsSetWarningHandlerExtR(options.get(), on_warning, &source);
  std::unique_ptr<TIFF, TiffClose> tif(TIFFClientOpenExt("TIFF", "r", &source, read_proc, write_proc,
                                                         seek_proc, close_proc, size_proc, map_proc,
                                                         unmap_proc, options.get()));
  if (tif == nullptr) return fail(&source, "damaged TIFF file", error);
  std::uint32_t width = 0, height = 0;
  if (!TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width) ||
      !TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height))
    return fail(&source, "no picture size in the TIFF file", error);
  if (!check_pixel_budget(width, height, error)) return false;
  char message[1024] = "";
  if (!TIFFRGBAImageOK(tif.get(), message)) {
    *error = message;
    return false;
  }
  TIFFRGBAImage image;
  // The argument 1 asks libtiff to stop at the first error instead of carrying on with the rest of
  // the picture.
  if (!TIFFRGBAImageBegin(&image, tif.get(), 1, message)) {
    *error = message;
    return false;
  }
  // Asking for the file's own orientation leaves the rows as they are stored;
  // the turn to upright is done when the bitmap is written.
  image.req_orientation = image.orientation;
  // Values outside 1 to 8, such as 0 or 9, count as 1, the upright position.
  const int orientation = image.orientation >= 1 && image.orientation <= 8 ? image.orientation : 1;

  Picture& p = tiff->picture;
  p.width = width;
  p.height = height;
  const Layout layout = layout_of(tif.get());
  // Has to come before bytes_per_pixel is asked, as the ramp is what makes the picture one byte a
  // pixel.
  if (layout.grey) set_grey_ramp(&p);
  const std::size_t bpp = p.bytes_per_pixel();
  p.pixels.resize(std::size_t{width} * height * bpp);
  std::vector<std::uint32_t> band(std::size_t{width} * std::min(height, kBandRows));
  bool ok = true;
  // A picture of 150 rows is read in bands of 64, 64 and 22.
  for (std::uint32_t y = 0; ok && y < height; y += kBandRows) {
    const std::uint32_t rows = std::min(kBandRows, height - y);
    image.row_offset = static_cast<int>(y);
    image.col_offset = 0;
    // An error libtiff reported through the handler counts as damage even when the call itself
    // returns success.
    ok = TIFFRGBAImageGet(&image, band.data(), width, rows) == 1 && source.message.empty();
    std::uint8_t* out = p.pixels.data() + std::size_t{y} * width * bpp;
    for (std::size_t i = 0; ok && i < std::size_t{width} * rows; ++i) {
      const std::uint32_t abgr = band[i];
      const unsigned alpha = TIFFGetA(abgr);
      // Multiplied colour needs only the white share added: 100 at alpha 200 gives 100 + 55 = 155.
      // A file may store a colour above its alpha, so 250 at alpha 200 would reach 305 and is held
      // at 255.
      const auto lay = [&](unsigned c) {
        return layout.premultiplied
                   ? static_cast<std::uint8_t>(std::min(255u, c + 255 - alpha))
                   : on_white(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(alpha));
      };
      const std::uint8_t r = lay(TIFFGetR(abgr)), g = lay(TIFFGetG(abgr)), b = lay(TIFFGetB(abgr));
      if (bpp == 1) {
        *out++ = grey_of(r, g, b);
      } else {
        *out++ = b;
        *out++ = g;
        *out++ = r;
      }
    }
  }
  // Runs after success and failure alike, and while the TIFF handle is still open.
  TIFFRGBAImageEnd(&image);
  if (!ok) {
    *tiff = OrientedPicture();
    return fail(&source, "damaged TIFF image data", error);
  }
  tiff->orientation = orientation;
  return true;
}

}  // namespace conv
