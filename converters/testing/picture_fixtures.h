// SPDX-License-Identifier: GPL-3.0-or-later
// Small pictures made in the tests with each format's own encoder, so every
// fixture is the project's own and shows one behaviour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace conv_fixtures {

// Eight bits a sample, R, G, B, A, top row first.
struct Rgba {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> pixels;
};

// A picture where every pixel differs from its neighbours, so a turn, a flip
// or a swap of colours shows; with alpha, the columns run from opaque to clear.
Rgba pattern(std::uint32_t width, std::uint32_t height, bool alpha = false);

// A picture made of flat blocks of colour, which lossy coders keep closely.
Rgba blocks(std::uint32_t width, std::uint32_t height);

// A picture the size of a camera's or a phone's, framed: a black border a
// fortieth of the shorter side wide around a grey ramp with a dark disc in the
// middle, so that a page shows whether all of the picture reached it.
Rgba framed(std::uint32_t width, std::uint32_t height);

// An EXIF block (the TIFF structure, as PNG and WebP carry it) holding one
// orientation, little- or big-endian.
std::string exif_block(int orientation, bool little_endian = true);

struct PngOptions {
  int colour_type = 2;  // PNG_COLOR_TYPE_*: 0 grey, 2 RGB, 3 palette, 4 grey alpha, 6 RGBA
  int bit_depth = 8;
  bool interlaced = false;
  int exif_orientation = 0;  // 0: no eXIf chunk
};
// Grey types take the green sample; palette pictures get one entry per colour.
std::string make_png(const Rgba& picture, const PngOptions& options);

struct TiffOptions {
  bool grey = false;
  bool alpha = false;  // unassociated alpha as the fourth (or second) sample
  int orientation = 1;
  int compression = 1;  // COMPRESSION_*: 1 none, 5 LZW, 8 deflate
  bool tiled = false;
};
std::string make_tiff(const Rgba& picture, const TiffOptions& options);

struct WebpOptions {
  bool lossless = true;
  bool alpha = false;
  int exif_orientation = 0;  // 0: no EXIF chunk
};
std::string make_webp(const Rgba& picture, const WebpOptions& options);

// Baseline JPEG at the given quality; a GIF of 256 greys (the green sample).
std::string make_jpeg(const Rgba& picture, int quality = 85);
std::string make_gif(const Rgba& picture);

struct HeifOptions {
  bool avif = false;  // AV1 instead of HEVC
  bool alpha = false;
  int orientation = 1;  // stored as the file's rotation and mirroring
};
std::string make_heif(const Rgba& picture, const HeifOptions& options);

}  // namespace conv_fixtures

namespace conv_fixtures {

// What a decoder should give for the picture: alpha laid on white, as grey
// levels (the green sample, as the grey fixtures store it) or as B, G, R.
std::vector<std::uint8_t> expected_pixels(const Rgba& picture, bool grey);

// The mean difference, in levels, between two pixel buffers of one size.
double mean_difference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b);

}  // namespace conv_fixtures
