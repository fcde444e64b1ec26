// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/picture/webp_decoder.h"

#include <memory>

#include <webp/decode.h>
#include <webp/demux.h>

#include "converters/picture/exif_block.h"
#include "converters/picture/pixel_budget.h"

namespace conv {
namespace {

// Decodes a still WebP straight into the output buffer, and an animation through libwebp's
// animation decoder, which draws the first frame on its canvas. read_webp reads the header, checks
// the pixel budget and sets the picture's size before it calls either path, as both work out their
// buffers from that size. The orientation comes from a demuxer: the animation decoder's own, or
// one opened after a still picture has been decoded. When decoding fails, the output is reset.
struct DemuxDelete {
  void operator()(WebPDemuxer* d) const { WebPDemuxDelete(d); }
};
struct AnimDelete {
  void operator()(WebPAnimDecoder* d) const { WebPAnimDecoderDelete(d); }
};

int orientation_of(const WebPDemuxer* demux) {
  // The header flag tells whether there is an EXIF chunk; without one the picture counts as
  // upright.
  if ((WebPDemuxGetI(demux, WEBP_FF_FORMAT_FLAGS) & EXIF_FLAG) == 0) return 1;
  WebPChunkIterator chunk;
  int orientation = 1;
  // Chunk numbers start at 1, so this asks for the first EXIF chunk.
  if (WebPDemuxGetChunk(demux, "EXIF", 1, &chunk)) {
    orientation =
        exif_block_orientation({reinterpret_cast<const char*>(chunk.chunk.bytes), chunk.chunk.size});
  }
  WebPDemuxReleaseChunkIterator(&chunk);
  return orientation;
}

const char* status_text(VP8StatusCode status) {
  switch (status) {
    case VP8_STATUS_OUT_OF_MEMORY:
      return "out of memory";
    case VP8_STATUS_UNSUPPORTED_FEATURE:
      return "WebP feature not supported";
    case VP8_STATUS_NOT_ENOUGH_DATA:
      return "file cut short";
    // Takes the remaining codes, such as a bitstream error.
    default:
      return "damaged WebP file";
  }
}

// A still picture straight into the picture's own buffer: B, G, R, or B, G, R
// and alpha already multiplied in, then laid on white and packed to three bytes
// in place (each pixel moves only towards the front).
bool decode_still(std::string_view file, bool alpha, Picture* p, std::string* error) {
  WebPDecoderConfig config;
  WebPInitDecoderConfig(&config);
  const std::size_t in_bpp = alpha ? 4 : 3;
  const std::size_t pixels = std::size_t{p->width} * p->height;
  // With alpha the buffer needs four bytes a pixel while decoding: 7 x 5 takes 140 bytes and is
  // cut to 105 at the end.
  p->pixels.resize(pixels * in_bpp);
  config.output.colorspace = alpha ? MODE_bgrA : MODE_BGR;
  // libwebp writes into the vector's memory and does not own it, so the vector must not be resized
  // until decoding is over.
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = p->pixels.data();
  // Fits an int: the pixel budget holds the width to 2^26, so a row is at most 2^28 bytes.
  config.output.u.RGBA.stride = static_cast<int>(p->width * in_bpp);
  config.output.u.RGBA.size = p->pixels.size();
  const VP8StatusCode status =
      WebPDecode(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), &config);
  // Leaves the pixels alone, as external memory is not libwebp's to free.
  WebPFreeDecBuffer(&config.output);
  if (status != VP8_STATUS_OK) {
    *error = status_text(status);
    return false;
  }
  if (alpha) {
    std::uint8_t* px = p->pixels.data();
    for (std::size_t i = 0; i < pixels; ++i) {
      // The colours are already multiplied by alpha, so adding the white share is enough. Colour
      // 100 at alpha 200 is stored as about 78, and 78 + 55 gives 133.
      const unsigned gap = 255 - px[4 * i + 3];
      for (int c = 0; c < 3; ++c) px[3 * i + c] = static_cast<std::uint8_t>(px[4 * i + c] + gap);
    }
    p->pixels.resize(pixels * 3);
  }
  return true;
}

bool decode_first_frame(const WebPData& data, Picture* p, int* orientation, std::string* error) {
  WebPAnimDecoderOptions options;
  WebPAnimDecoderOptionsInit(&options);
  // This mode leaves the colours unmultiplied, which is why on_white does the blending below,
  // unlike in decode_still.
  options.color_mode = MODE_BGRA;
  options.use_threads = 0;
  std::unique_ptr<WebPAnimDecoder, AnimDelete> decoder(WebPAnimDecoderNew(&data, &options));
  std::uint8_t* canvas = nullptr;
  int timestamp = 0;
  if (decoder == nullptr || !WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp)) {
    *error = "damaged WebP animation";
    return false;
  }
  const std::size_t pixels = std::size_t{p->width} * p->height;
  // The canvas belongs to the decoder and goes with it, so the pixels are copied out before
  // returning.
  p->pixels.resize(pixels * 3);
  for (std::size_t i = 0; i < pixels; ++i)
    for (int c = 0; c < 3; ++c) p->pixels[3 * i + c] = on_white(canvas[4 * i + c], canvas[4 * i + 3]);
  *orientation = orientation_of(WebPAnimDecoderGetDemuxer(decoder.get()));
  return true;
}

}  // namespace

bool read_webp(std::string_view file, OrientedPicture* webp, std::string* error) {
  *webp = OrientedPicture();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data());
  WebPBitstreamFeatures features;
  const VP8StatusCode status = WebPGetFeatures(bytes, file.size(), &features);
  // A failed header read has two meanings: with the RIFF and WEBP marks present the status is
  // reported, otherwise the file is no WebP at all.
  if (status != VP8_STATUS_OK) {
    *error = file.size() >= 12 && file.substr(0, 4) == "RIFF" && file.substr(8, 4) == "WEBP"
                 ? status_text(status)
                 : "not a WebP file";
    return false;
  }
  if (!check_pixel_budget(static_cast<std::uint32_t>(features.width),
                          static_cast<std::uint32_t>(features.height), error))
    return false;
  Picture& p = webp->picture;
  p.width = static_cast<std::uint32_t>(features.width);
  p.height = static_cast<std::uint32_t>(features.height);
  const WebPData data{bytes, file.size()};
  bool ok;
  if (features.has_animation) {
    ok = decode_first_frame(data, &p, &webp->orientation, error);
  } else {
    ok = decode_still(file, features.has_alpha != 0, &p, error);
    if (ok) {
      std::unique_ptr<WebPDemuxer, DemuxDelete> demux(WebPDemux(&data));
      // The pixels are already decoded here, so a file the demuxer cannot open is still accepted
      // and keeps the default orientation.
      if (demux != nullptr) webp->orientation = orientation_of(demux.get());
    }
  }
  // Drops the size and any pixels written before the failure.
  if (!ok) *webp = OrientedPicture();
  return ok;
}

}  // namespace conv
