// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/picture/gif_decoder.h"

#include <string>
#include <vector>

#include <gif_lib.h>
#include <gtest/gtest.h>

namespace conv {
namespace {

// Fixtures are made with giflib's own encoder.
struct Frame {
  // Encodes small GIFs in memory from a Frame, decodes them and compares the pixels or the colours
  // they stand for. make_gif writes the parts in the order the format wants: screen, optional
  // control block, frame header, rows. Indices are compared directly only where the frame covers
  // the canvas; elsewhere the tests look colours up in the palette, since the index chosen for
  // white is the decoder's own business.
  int left = 0, top = 0, width = 0, height = 0;
  bool interlace = false;
  std::vector<Rgb> local_colours;
  std::vector<std::uint8_t> pixels;  // picture order, top row first
};

int append(GifFileType* gif, const GifByteType* bytes, int n) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), n);
  // Returning the full count tells giflib that the write succeeded.
  return n;
}

ColorMapObject* make_map(const std::vector<Rgb>& colours) {
  std::vector<GifColorType> c;
  for (const Rgb& rgb : colours) c.push_back({rgb.r, rgb.g, rgb.b});
  // The caller owns the map and must free it.
  return GifMakeMapObject(static_cast<int>(c.size()), c.data());
}

std::string make_gif(int screen_w, int screen_h, const std::vector<Rgb>& global, int transparent,
                     const Frame& f, bool truncate = false) {
  std::string out;
  int error;
  GifFileType* gif = EGifOpen(&out, append, &error);
  // Asks for GIF89a, the version that has the graphic control block.
  EGifSetGifVersion(gif, true);
  ColorMapObject* gmap = global.empty() ? nullptr : make_map(global);
  EGifPutScreenDesc(gif, screen_w, screen_h, 8, 0, gmap);
  if (transparent >= 0) {
    GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, transparent};
    GifByteType ext[4];
    const size_t n = EGifGCBToExtension(&gcb, ext);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), ext);
  }
  ColorMapObject* lmap = f.local_colours.empty() ? nullptr : make_map(f.local_colours);
  EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlace, lmap);
  std::vector<int> order;
  if (f.interlace) {
    // giflib's encoder writes lines as they come, so an interlaced frame must be handed over in
    // stored order.
    for (int start : {0, 4, 2, 1})
      for (int y = start; y < f.height; y += start == 0 ? 8 : start == 4 ? 8 : start == 2 ? 4 : 2)
        order.push_back(y);
  } else {
    for (int y = 0; y < f.height; ++y) order.push_back(y);
  }
  for (int y : order) {
    std::vector<GifPixelType> row(f.pixels.begin() + y * f.width, f.pixels.begin() + (y + 1) * f.width);
    EGifPutLine(gif, row.data(), f.width);
  }
  EGifCloseFile(gif, &error);
  // giflib works on copies of the maps, so these are still ours to free.
  if (gmap) GifFreeMapObject(gmap);
  if (lmap) GifFreeMapObject(lmap);
  // Takes the end mark and the last of the compressed pixels, so the headers still read and the
  // failure comes while decoding rows.
  if (truncate) out.resize(out.size() - 8);
  return out;
}

const std::vector<Rgb> kColours = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};

std::vector<std::uint8_t> pixels_of(int w, int h) {
  std::vector<std::uint8_t> p;
  // At width 3 the rows are 0 2 0, 3 1 3, 2 0 2, 1 3 1 and then repeat, so neighbouring rows
  // differ and a wrong order shows.
  for (int i = 0; i < w * h; ++i) p.push_back(static_cast<std::uint8_t>((i * 7 / 3) % 4));
  return p;
}

TEST(ReadGifFirstFrame, InterlacedRowsComeOutInPictureOrder) {
  const Frame f{0, 0, 3, 11, true, {}, pixels_of(3, 11)};
  Picture p;
  std::string error;
  ASSERT_TRUE(read_gif_first_frame(make_gif(3, 11, kColours, -1, f), &p, &error)) << error;
  EXPECT_EQ(p.width, 3u);
  EXPECT_EQ(p.height, 11u);
  EXPECT_EQ(p.pixels, f.pixels);
  EXPECT_EQ(p.palette[1], (Rgb{255, 0, 0}));
}

TEST(ReadGifFirstFrame, TransparencyAndTheCanvasAroundTheFrameAreWhite) {
  // A 2x1 frame at (1, 1) on a 4x3 screen; colour 2 is transparent.
  const Frame f{1, 1, 2, 1, false, {}, {1, 2}};
  Picture p;
  std::string error;
  ASSERT_TRUE(read_gif_first_frame(make_gif(4, 3, kColours, 2, f), &p, &error)) << error;
  ASSERT_EQ(p.pixels.size(), 12u);
  for (std::size_t i = 0; i < p.pixels.size(); ++i) {
    // Index 5 is row 1, column 1 of the 4-wide canvas, the frame's one opaque pixel; index 6 is
    // the transparent one.
    const Rgb want = i == 5 ? Rgb{255, 0, 0} : kWhite;
    EXPECT_EQ(p.palette[p.pixels[i]], want) << i;
  }
}

TEST(ReadGifFirstFrame, LocalColourTableWinsAndAFrameBeyondTheScreenWidensIt) {
  const Frame f{2, 0, 2, 1, false, {{9, 9, 9}, {200, 200, 200}}, {1, 0}};
  Picture p;
  std::string error;
  ASSERT_TRUE(read_gif_first_frame(make_gif(3, 1, kColours, -1, f), &p, &error)) << error;
  // The frame starts at column 2 and is 2 wide, so the screen of 3 grows to 4.
  EXPECT_EQ(p.width, 4u);
  EXPECT_EQ(p.palette[p.pixels[2]], (Rgb{200, 200, 200}));
  EXPECT_EQ(p.palette[p.pixels[3]], (Rgb{9, 9, 9}));
  // The local table has two colours, so the free index 2 becomes white for the canvas left of the
  // frame.
  EXPECT_EQ(p.palette[p.pixels[0]], kWhite);
}

TEST(ReadGifFirstFrame, Failures) {
  const Frame f{0, 0, 40, 40, false, {}, pixels_of(40, 40)};
  const struct {
    const char* name;
    std::string file;
    const char* message;
  } cases[] = {
      {"no GIF", "PNG not a gif", "not a GIF file"},
      {"cut short", make_gif(40, 40, kColours, -1, f, true), "cut short or damaged"},
      {"over budget", make_gif(65535, 65535, kColours, -1, f), "larger than the limit"},
  };
  for (const auto& c : cases) {
    Picture p;
    std::string error;
    EXPECT_FALSE(read_gif_first_frame(c.file, &p, &error)) << c.name;
    // Looks for part of the message, because giflib's own reason may follow it.
    EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
  }
}

}  // namespace
}  // namespace conv
