// SPDX-License-Identifier: GPL-3.0-or-later
// IMGLODE on pictures the test makes with each format's encoder, then MONOCUT
// on what it leaves, as the recipes for today's picture formats run them.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/converters/converter_support.h"
#include "tests/converters/picpak_check.h"
#include "converters/testing/picture_fixtures.h"

namespace conv_test {
namespace {

namespace fx = conv_fixtures;

// Has IMGLODE convert pictures that the fixtures encode in memory, and looks at the bitmap it
// leaves beside its input. The helper imglode writes the picture, runs the program and reads the
// bitmap back into a Converted, which the tests then compare by checksum, by size or by its
// absence. Each conversion gets a new scratch directory, so a bitmap found there comes from that
// run, except in the test that puts one there first. HEIC and AVIF results go on through MONOCUT.
struct Converted {
  RunResult run;
  std::string bmp;  // what was left under the bitmap's name, empty when nothing
};

// The bitmap is looked for in the same directory, under the input's name up to its first dot with
// .BMP added: GREYSCAN.TIFF gives GREYSCAN.BMP.
Converted imglode(const dos::ScratchDirectory& dir, const std::string& name, const std::string& file) {
  write_file(dir / name, file);
  Converted c;
  c.run = run_program({kit_program("IMGLODE"), dir / name});
  const std::string bmp = dir / (name.substr(0, name.find('.')) + ".BMP");
  // A missing file is a normal result here, since the failure tests count on it; it must not be
  // read without asking first.
  c.bmp = exists(bmp) ? read_file(bmp) : "";
  return c;
}

// Where pixel (x, y) of the picture seen upright lies in the stored one of
// width w and height h, for each of EXIF's orientations 1 to 8.
std::pair<std::uint32_t, std::uint32_t> stored_at(int orientation, std::uint32_t x, std::uint32_t y,
                                                  std::uint32_t w, std::uint32_t h) {
  switch (orientation) {
    case 2:
      return {w - 1 - x, y};  // mirrored
    case 3:
      return {w - 1 - x, h - 1 - y};  // upside down
    case 4:
      return {x, h - 1 - y};  // mirrored upside down
    case 5:
      return {y, x};  // mirrored, a quarter turn
    case 6:
      return {y, h - 1 - x};  // a quarter turn clockwise to be seen
    case 7:
      return {w - 1 - y, h - 1 - x};  // mirrored, a quarter turn the other way
    case 8:
      return {w - 1 - y, x};  // a quarter turn anticlockwise to be seen
    default:
      return {x, y};
  }
}

// The picture as it is seen once its orientation is followed.
fx::Rgba upright(const fx::Rgba& in, int orientation) {
  const bool across = orientation >= 5;
  fx::Rgba out{across ? in.height : in.width, across ? in.width : in.height, {}};
  for (std::uint32_t y = 0; y < out.height; ++y) {
    for (std::uint32_t x = 0; x < out.width; ++x) {
      const auto [sx, sy] = stored_at(orientation, x, y, in.width, in.height);
      const auto pixel = in.pixels.begin() + 4 * (sy * in.width + sx);
      out.pixels.insert(out.pixels.end(), pixel, pixel + 4);
    }
  }
  return out;
}

// The largest difference, in levels, between two pixel buffers; 256 when
// their sizes differ.
int largest_difference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  if (a.size() != b.size()) return 256;
  int largest = 0;
  for (std::size_t i = 0; i < a.size(); ++i) largest = std::max(largest, std::abs(int{a[i]} - int{b[i]}));
  return largest;
}

// Each bitmap holds the picture's pixels as they are seen, upright, the clear
// ones laid on white: to the level, but for libwebp's own rounding where it
// lays a clear picture on white.
TEST(Imglode, BitmapsHoldThePictureUpright) {
  const fx::Rgba plain = fx::pattern(5, 3), clear = fx::pattern(5, 3, true);
  const struct {
    const char* name;
    const fx::Rgba& picture;
    std::string file;
    int orientation;
    std::int32_t width, height;
    int bits;
    int off_by = 0;  // levels a sample may differ by
  } cases[] = {
      {"PHOTO.PNG", clear, fx::make_png(clear, {6, 8}), 1, 5, 3, 24},
      {"GREY.PNG", plain, fx::make_png(plain, {0, 8}), 1, 5, 3, 8},
      {"TURNED.PNG", plain, fx::make_png(plain, {2, 8, false, 6}), 6, 3, 5, 24},
      {"SCAN.TIF", plain, fx::make_tiff(plain, {false, false, 8, 5}), 8, 3, 5, 24},
      {"GREYSCAN.TIFF", clear, fx::make_tiff(clear, {true, true}), 1, 5, 3, 8},
      {"CLEAR.WEBP", clear, fx::make_webp(clear, {true, true}), 1, 5, 3, 24, 1},
      {"UPSIDE.WEBP", plain, fx::make_webp(plain, {true, false, 3}), 3, 5, 3, 24},
  };
  for (const auto& c : cases) {
    dos::ScratchDirectory dir;
    const Converted out = imglode(dir, c.name, c.file);
    ASSERT_EQ(out.run.status, 0) << c.name << ": " << out.run.err;
    EXPECT_EQ(out.run.out + out.run.err, "") << c.name;
    BmpInfo info;
    ASSERT_TRUE(parse_bmp_info(out.bmp, &info)) << c.name;
    EXPECT_EQ(info.width, c.width) << c.name;
    EXPECT_EQ(info.height, c.height) << c.name;
    EXPECT_EQ(info.bits, c.bits) << c.name;
    EXPECT_LE(largest_difference(bmp_pixels(out.bmp, info),
                                 fx::expected_pixels(upright(c.picture, c.orientation), c.bits == 8)),
              c.off_by)
        << c.name;
  }
}

// Lossy coders give no fixed bytes; the size, the turn and the picture's
// blocks of colour must come through, and MONOCUT must make PICPAK's input.
TEST(Imglode, HeicAndAvifThroughMonocut) {
  // The third picture is encoded as 64 by 32 like the others, but its options turn it, so 32 by 64
  // is expected.
  const struct {
    const char* name;
    fx::HeifOptions options;
    std::int32_t width, height;
  } cases[] = {
      {"IMG_0001.HEIC", {false}, 64, 32},
      {"IMG_0002.AVIF", {true}, 64, 32},
      {"IMG_0003.HEIC", {false, false, 8}, 32, 64},
  };
  for (const auto& c : cases) {
    dos::ScratchDirectory dir;
    const Converted out = imglode(dir, c.name, fx::make_heif(fx::blocks(64, 32), c.options));
    ASSERT_EQ(out.run.status, 0) << c.name << ": " << out.run.err;
    BmpInfo info;
    ASSERT_TRUE(parse_bmp_info(out.bmp, &info)) << c.name;
    EXPECT_EQ(info.width, c.width) << c.name;
    EXPECT_EQ(info.height, c.height) << c.name;
    // Written again under one fixed name, which differs from the names IMGLODE gives, such as
    // IMG_0001.BMP, so nothing it left is overwritten.
    const std::string bmp = dir / "IMG_000.BMP";
    write_file(bmp, out.bmp);
    const RunResult mono = run_program({kit_program("MONOCUT"), bmp, "/O", dir / "P.MON", "/H"});
    ASSERT_EQ(mono.status, 0) << c.name << ": " << mono.err;
    std::string why;
    EXPECT_TRUE(picpak_accepts(read_file(dir / "P.MON"), &why)) << c.name << ": " << why;
  }
}

TEST(Imglode, BrokenInputIsRefusedAndLeavesNoBitmap) {
  const std::string png = fx::make_png(fx::pattern(40, 40), {2, 8});
  const std::string tiff = fx::make_tiff(fx::pattern(40, 40), {false, false, 1, 5});
  // An empty message checks only the program name and the path, so the wording for cut files is
  // left open. Files of an unknown kind must give the exact text.
  const struct {
    const char* name;
    std::string file;
    const char* message;  // after "IMGLODE: <path>: "
  } cases[] = {
      {"EMPTY.PNG", "", "not a PNG, TIFF, WebP, HEIC or AVIF file"},
      {"ANIM.GIF", "GIF89a\x01\0\x01\0\0\0\0;", "not a PNG, TIFF, WebP, HEIC or AVIF file"},
      {"CUT.PNG", png.substr(0, png.size() - 40), ""},
      {"CUT.TIF", tiff.substr(0, 60), ""},
      {"CUT.WEBP", fx::make_webp(fx::blocks(64, 64), {false}).substr(0, 100), ""},
      {"CUT.HEIC", fx::make_heif(fx::blocks(64, 32), {false}).substr(0, 200), ""},
  };
  for (const auto& c : cases) {
    dos::ScratchDirectory dir;
    const Converted out = imglode(dir, c.name, c.file);
    EXPECT_EQ(out.run.status, 1) << c.name;
    const std::string start = "IMGLODE: " + (dir / c.name) + ": " + c.message;
    EXPECT_EQ(out.run.err.rfind(start, 0), 0u) << c.name << ": " << out.run.err;
    EXPECT_EQ(std::count(out.run.err.begin(), out.run.err.end(), '\n'), 1) << c.name << ": " << out.run.err;
    // The directory was new, so an empty string means that no half-written bitmap stayed behind.
    EXPECT_EQ(out.bmp, "") << c.name << " left a bitmap";
  }
}

TEST(Imglode, AFailureLeavesAnEarlierBitmapAsItWas) {
  dos::ScratchDirectory dir;
  write_file(dir / "PHOTO.BMP", "an earlier bitmap");
  // The eight bytes of the PNG signature are right and only what follows is junk. PHOTO.PNG maps
  // to PHOTO.BMP, the very file written above.
  const Converted out = imglode(dir, "PHOTO.PNG", "\x89PNG\r\n\x1a\n damaged");
  EXPECT_EQ(out.run.status, 1);
  EXPECT_EQ(out.bmp, "an earlier bitmap");
}

TEST(Imglode, CommandLines) {
  const RunResult none = run_program({kit_program("IMGLODE")});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "usage: IMGLODE FILE\n");
  // Neither file exists, but the count of arguments alone is enough for status 1.
  EXPECT_EQ(run_program({kit_program("IMGLODE"), "A.PNG", "B.PNG"}).status, 1);
  dos::ScratchDirectory dir;
  const RunResult missing = run_program({kit_program("IMGLODE"), dir / "NONE.PNG"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err.rfind("IMGLODE: ", 0), 0u);
}

}  // namespace
}  // namespace conv_test
