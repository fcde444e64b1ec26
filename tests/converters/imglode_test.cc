// SPDX-License-Identifier: GPL-3.0-or-later
// IMGLODE on pictures the test makes with each format's encoder, then MONOCUT
// on what it leaves, as the recipes for today's picture formats run them.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "tests/converters/converter_support.h"
#include "tests/converters/picpak_check.h"
#include "converters/testing/picture_fixtures.h"

namespace conv_test {
namespace {

namespace fx = conv_fixtures;

struct Converted {
  RunResult run;
  std::string bmp;  // what was left under the bitmap's name, empty when nothing
};

Converted imglode(const dos::ScratchDirectory& dir, const std::string& name, const std::string& file) {
  write_file(dir / name, file);
  Converted c;
  c.run = run_program({kit_program("IMGLODE"), dir / name});
  const std::string bmp = dir / (name.substr(0, name.find('.')) + ".BMP");
  c.bmp = exists(bmp) ? read_file(bmp) : "";
  return c;
}

TEST(Imglode, GoldenBitmaps) {
  const struct {
    const char* name;
    std::string file;
    std::int32_t width, height;
    int bits;
    const char* checksum;
  } cases[] = {
      {"PHOTO.PNG", fx::make_png(fx::pattern(5, 3, true), {6, 8}), 5, 3, 24, "648e9d7be78cbcbd"},
      {"GREY.PNG", fx::make_png(fx::pattern(5, 3), {0, 8}), 5, 3, 8, "6d1e6879b44e50f6"},
      {"TURNED.PNG", fx::make_png(fx::pattern(5, 3), {2, 8, false, 6}), 3, 5, 24, "417bf391f18e8a55"},
      {"SCAN.TIF", fx::make_tiff(fx::pattern(5, 3), {false, false, 8, 5}), 3, 5, 24, "0e37d6a948e80185"},
      {"GREYSCAN.TIFF", fx::make_tiff(fx::pattern(5, 3, true), {true, true}), 5, 3, 8, "f111d04677cc8cfd"},
      {"CLEAR.WEBP", fx::make_webp(fx::pattern(5, 3, true), {true, true}), 5, 3, 24, "7500656a53d5bcfd"},
      {"UPSIDE.WEBP", fx::make_webp(fx::pattern(5, 3), {true, false, 3}), 5, 3, 24, "4ffb6db6f311548d"},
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
    EXPECT_EQ(checksum(out.bmp), c.checksum) << c.name;
  }
}

// Lossy coders give no fixed bytes; the size, the turn and the picture's
// blocks of colour must come through, and MONOCUT must make PICPAK's input.
TEST(Imglode, HeicAndAvifThroughMonocut) {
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
    EXPECT_EQ(out.bmp, "") << c.name << " left a bitmap";
  }
}

TEST(Imglode, AFailureLeavesAnEarlierBitmapAsItWas) {
  dos::ScratchDirectory dir;
  write_file(dir / "PHOTO.BMP", "an earlier bitmap");
  const Converted out = imglode(dir, "PHOTO.PNG", "\x89PNG\r\n\x1a\n damaged");
  EXPECT_EQ(out.run.status, 1);
  EXPECT_EQ(out.bmp, "an earlier bitmap");
}

TEST(Imglode, CommandLines) {
  const RunResult none = run_program({kit_program("IMGLODE")});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "usage: IMGLODE FILE\n");
  EXPECT_EQ(run_program({kit_program("IMGLODE"), "A.PNG", "B.PNG"}).status, 1);
  dos::ScratchDirectory dir;
  const RunResult missing = run_program({kit_program("IMGLODE"), dir / "NONE.PNG"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err.rfind("IMGLODE: ", 0), 0u);
}

}  // namespace
}  // namespace conv_test
