// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/picture/webp_decoder.h"

#include <string>

#include <gtest/gtest.h>

#include "converters/testing/picture_fixtures.h"

namespace conv {
namespace {

using conv_fixtures::expected_pixels;
using conv_fixtures::make_webp;
using conv_fixtures::WebpOptions;

// Encodes known pictures as WebP, decodes them with read_webp and compares size, pixels and
// orientation with the source. Broken files must be refused with a message and an empty picture.
// Each case carries its own tolerance: none for lossless, 0.5 for rounding where alpha is laid on
// white, and 6 for what lossy compression changes.
TEST(ReadWebp, LosslessAndLossyWithAndWithoutAlpha) {
  const struct {
    const char* name;
    WebpOptions options;
    conv_fixtures::Rgba source;
    double tolerance;
  } cases[] = {
      {"lossless", {true, false}, conv_fixtures::pattern(7, 5), 0},
      {"lossless with alpha", {true, true}, conv_fixtures::pattern(7, 5, true), 0.5},
      {"lossy", {false, false}, conv_fixtures::blocks(32, 32), 6},
  };
  for (const auto& c : cases) {
    OrientedPicture webp;
    std::string error;
    ASSERT_TRUE(read_webp(make_webp(c.source, c.options), &webp, &error)) << c.name << ": " << error;
    EXPECT_EQ(webp.picture.width, c.source.width) << c.name;
    EXPECT_EQ(webp.picture.height, c.source.height) << c.name;
    // WebP pictures are expected as three-byte colour, never as indexed grey.
    EXPECT_FALSE(webp.picture.indexed()) << c.name;
    EXPECT_LE(conv_fixtures::mean_difference(webp.picture.pixels, expected_pixels(c.source, false)),
              c.tolerance)
        << c.name;
  }
}

TEST(ReadWebp, OrientationFromTheExifChunk) {
  // In Exif numbering 2 is a mirroring, 6 a quarter turn and 7 both together.
  for (int orientation : {2, 6, 7}) {
    OrientedPicture webp;
    std::string error;
    ASSERT_TRUE(read_webp(make_webp(conv_fixtures::pattern(3, 2), {true, false, orientation}), &webp, &error))
        << error;
    EXPECT_EQ(webp.orientation, orientation);
  }
}

TEST(ReadWebp, RefusesBrokenFiles) {
  const std::string good = make_webp(conv_fixtures::blocks(64, 64), {false, false});
  std::string huge = make_webp(conv_fixtures::pattern(2, 2), {true, false});
  // A lossless header of 9000 x 9000: 14-bit width - 1 and height - 1 after the 0x2F mark.
  const std::size_t at = huge.find("VP8L") + 9;
  // The width takes the low 14 bits and the height the next 14, each stored less one, so 9000
  // becomes 8999. The four bits above them stay zero.
  const std::uint32_t bits = (9000 - 1) | (9000 - 1) << 14;
  // The lowest byte goes first. The offset of 9 skips the 4 bytes of chunk name, 4 of chunk size
  // and the mark itself.
  for (int i = 0; i < 4; ++i) huge[at + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  // The RIFF case shows that the container mark alone is not enough. The enlarged header asks for
  // 81,000,000 pixels, above the limit of 67,108,864.
  const struct {
    const char* name;
    std::string file;
    const char* error_part;
  } cases[] = {
      {"empty", "", "not a WebP file"},
      {"a RIFF that is no WebP", std::string("RIFF\x10\0\0\0WAVEfmt ", 16), "not a WebP file"},
      {"cut short", good.substr(0, good.size() / 2), ""},
      {"over the pixel budget", huge, "larger than the limit"},
  };
  for (const auto& c : cases) {
    OrientedPicture webp;
    std::string error;
    EXPECT_FALSE(read_webp(c.file, &webp, &error)) << c.name;
    // An empty error_part is found in any message, so the cut file may fail with whatever wording
    // the decoder gives.
    EXPECT_NE(error.find(c.error_part), std::string::npos) << c.name << ": " << error;
    EXPECT_FALSE(error.empty()) << c.name;
    EXPECT_TRUE(webp.picture.pixels.empty()) << c.name;
  }
}

}  // namespace
}  // namespace conv
