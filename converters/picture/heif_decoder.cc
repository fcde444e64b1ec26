// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/picture/heif_decoder.h"

#include <memory>

#include <libheif/heif.h>

#include "converters/picture/pixel_budget.h"

namespace conv {
namespace {

// Decodes a HEIF file's primary picture from memory: the type check, the context, the image
// handle, the size check, the decoding to 8-bit RGB or RGBA, and last a copy into packed B, G, R
// rows. Each libheif object goes into a unique_ptr whose deleter is one of these small structs, so
// every early return frees what exists so far. Locals are released in reverse order, image before
// handle before context.
struct ContextFree {
  void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleRelease {
  void operator()(const heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageRelease {
  void operator()(const heif_image* i) const { heif_image_release(i); }
};
struct OptionsFree {
  void operator()(heif_decoding_options* o) const { heif_decoding_options_free(o); }
};

// The side of the largest square libheif may decode: 8192 x 8192 is the budget.
constexpr int kLargestSide = 8192;
// Stops the build if the budget changes without this side, which would leave libheif and
// check_pixel_budget with different limits.
static_assert(std::uint64_t{kLargestSide} * kLargestSide == kPixelBudget);

}  // namespace

bool looks_like_heif(std::string_view file) {
  // Bytes 4 to 7 of the file must name the ftyp box. libheif is shown at most the first 64 KiB,
  // which also keeps the length within an int.
  return file.size() >= 12 && file.substr(4, 4) == "ftyp" &&
         heif_check_filetype(reinterpret_cast<const std::uint8_t*>(file.data()),
                             static_cast<int>(std::min<std::size_t>(file.size(), 1 << 16))) !=
             heif_filetype_no;
}

bool read_heif(std::string_view file, OrientedPicture* heif, std::string* error) {
  *heif = OrientedPicture();
  if (!looks_like_heif(file)) {
    *error = "not a HEIF file";
    return false;
  }
  std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
  heif_context_set_maximum_image_size_limit(context.get(), kLargestSide);
  // Zero threads makes libheif decode in the calling thread.
  heif_context_set_max_decoding_threads(context.get(), 0);
  heif_error result =
      heif_context_read_from_memory_without_copy(context.get(), file.data(), file.size(), nullptr);
  heif_image_handle* raw_handle = nullptr;
  if (result.code == heif_error_Ok)
    result = heif_context_get_primary_image_handle(context.get(), &raw_handle);
  // Wrapped before the result is tested; after a failure the pointer is still null and nothing is
  // released.
  std::unique_ptr<const heif_image_handle, HandleRelease> handle(raw_handle);
  if (result.code != heif_error_Ok) {
    *error = result.message;
    return false;
  }
  const int width = heif_image_handle_get_width(handle.get());
  const int height = heif_image_handle_get_height(handle.get());
  // Negative sizes are refused first, since the casts to unsigned would turn them into huge ones.
  if (width < 0 || height < 0 ||
      !check_pixel_budget(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), error))
    return false;
  const bool alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
  std::unique_ptr<heif_decoding_options, OptionsFree> options(heif_decoding_options_alloc());
  // Pictures of more than 8 bits per channel are brought down to 8, as the loop below takes one
  // byte for each channel.
  options->convert_hdr_to_8bit = 1;
  heif_image* raw_image = nullptr;
  result =
      heif_decode_image(handle.get(), &raw_image, heif_colorspace_RGB,
                        alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get());
  std::unique_ptr<const heif_image, ImageRelease> image(raw_image);
  if (result.code != heif_error_Ok) {
    *error = result.message;
    return false;
  }
  int stride = 0;
  const std::uint8_t* plane = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
  const int w = heif_image_get_width(image.get(), heif_channel_interleaved);
  const int h = heif_image_get_height(image.get(), heif_channel_interleaved);
  // The loop runs over the handle's size, so a decoded plane of another size would be read out of
  // bounds.
  if (plane == nullptr || w != width || h != height) {
    *error = "damaged HEIF picture";
    return false;
  }
  Picture& p = heif->picture;
  p.width = static_cast<std::uint32_t>(width);
  p.height = static_cast<std::uint32_t>(height);
  p.pixels.resize(std::size_t{p.width} * p.height * 3);
  std::uint8_t* out = p.pixels.data();
  for (int y = 0; y < height; ++y) {
    // Rows are stride bytes apart, which may be more than their pixels take, so each start is
    // computed from the plane.
    const std::uint8_t* in = plane + static_cast<std::ptrdiff_t>(stride) * y;
    for (int x = 0; x < width; ++x, in += alpha ? 4 : 3) {
      // Without an alpha channel in[3] would belong to the next pixel, so 255, fully opaque,
      // stands in. The channels are then read backwards to turn R, G, B into B, G, R.
      const std::uint8_t a = alpha ? in[3] : 255;
      *out++ = on_white(in[2], a);
      *out++ = on_white(in[1], a);
      *out++ = on_white(in[0], a);
    }
  }
  return true;
}

}  // namespace conv
