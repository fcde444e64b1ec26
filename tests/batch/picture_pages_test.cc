// SPDX-License-Identifier: GPL-3.0-or-later
// FOLMA on pictures of the sizes people keep: each becomes one bitmap viewer
// page that shows all of it, and the full-size switch gives one page per band
// of tiles, as maps and plans need.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/batch/batch_lines.h"
#include "src/addin/addin_format.h"
#include "src/addin/viewer_image.h"
#include "converters/picture/png_decoder.h"
#include "tools/inspector/render.h"
#include "converters/testing/document_fixtures.h"
#include "converters/testing/picture_fixtures.h"

namespace batch_test {
namespace {

namespace fx = conv_fixtures;
using ::testing::Contains;

const std::vector<std::string> kPrograms = {"FOLMA",   "COMMAND",  "PHOLODE",      "PICLODE",
                                            "IMGLODE", "DOCTOX",   "MONOCUT",      "PICPAK",
                                            "DOCPAK",  "BASE.DAT", "PICTT030.DAT", "DOCTT040.DAT"};

// The page of a bmpview add-in as the inspector draws it: one grey byte a pixel.
bool page_of(const kit_test::KitCopy& tree, const std::string& name, conv::Picture* page) {
  std::string bytes, error;
  if (!tree.read(name, &bytes)) return false;
  const std::vector<std::uint8_t> file(bytes.begin(), bytes.end());
  addin::AddIn a;
  addin::ViewerImage image;
  std::vector<std::uint8_t> png;
  conv::OrientedPicture drawn;
  const bool ok = addin::verify_addin(file, &a, &error) &&
                  addin::read_viewer_image(a.payload, &image, &error) && !image.regions.empty() &&
                  inspector::render_page_png(inspector::region(a.payload, image, 0), &png, &error) &&
                  conv::read_png({reinterpret_cast<const char*>(png.data()), png.size()}, &drawn, &error);
  EXPECT_TRUE(ok) << name << ": " << error;
  *page = drawn.picture;
  return ok;
}

struct Box {
  std::uint32_t left = 0, top = 0, right = 0, bottom = 0;  // right and bottom: one past
  bool any = false;
};

bool dark(const conv::Picture& p, std::uint32_t x, std::uint32_t y) {
  return p.pixels[(std::size_t{y} * p.width + x) * p.bytes_per_pixel()] < 128;
}

Box dark_box(const conv::Picture& p) {
  Box b{p.width, p.height, 0, 0, false};
  for (std::uint32_t y = 0; y < p.height; ++y)
    for (std::uint32_t x = 0; x < p.width; ++x)
      if (dark(p, x, y)) {
        b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x + 1), std::max(b.bottom, y + 1),
             true};
      }
  return b;
}

// The share of dark pixels along a line of the page.
double dark_share(const conv::Picture& p, std::uint32_t x0, std::uint32_t y0, std::uint32_t dx,
                  std::uint32_t dy, std::uint32_t n) {
  std::uint32_t count = 0;
  for (std::uint32_t i = 0; i < n; ++i) count += dark(p, x0 + dx * i, y0 + dy * i);
  return static_cast<double>(count) / n;
}

std::vector<std::string> addins(const kit_test::KitCopy& tree) {
  std::vector<std::string> out;
  for (const std::string& name : tree.list())
    if (name.size() > 4 && name.substr(name.size() - 4) == ".adi") out.push_back(name);
  return out;
}

const struct PictureCase {
  const char* file;
  std::uint32_t width, height;
  std::function<std::string(const fx::Rgba&)> encode;
  const char* monocut;     // the recipe's MONOCUT line, the same with either size
  std::size_t full_pages;  // with the full size: one page per band of tiles
} kCases[] = {
    {"IMG_2041.JPG", 4000, 3000, [](const fx::Rgba& p) { return fx::make_jpeg(p); },
     "{P}MONOCUT {D}IMG_20.BMP /O {D}IMG_20.MON /H", 27},
    {"SHOT.PNG", 1170, 2532,
     [](const fx::Rgba& p) {
       return fx::make_png(p, {2, 8});
     },
     "{P}MONOCUT {D}SHOT.BMP /O {D}SHOT.MON", 16},
    {"ANIM.GIF", 640, 480, [](const fx::Rgba& p) { return fx::make_gif(p); },
     "{P}MONOCUT /150 {D}ANIM.MON /O", 2},
};

TEST(PicturePagesEndToEnd, APictureBecomesOnePageThatHoldsAllOfIt) {
  for (const PictureCase& c : kCases) {
    SCOPED_TRACE(c.file);
    REQUIRE_TREE(tree, kPrograms);
    ASSERT_TRUE(tree.add_file(c.file, c.encode(fx::framed(c.width, c.height))));
    const kit_test::KitRunResult run = tree.run("FOLMA", {tree.docs()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(builder_lines(run, kit_piece(tree)), Contains(fill(c.monocut, tree)));
    const std::vector<std::string> made = addins(tree);
    ASSERT_EQ(made.size(), 1u) << run.err;
    conv::Picture page;
    ASSERT_TRUE(page_of(tree, made[0], &page));
    const Box b = dark_box(page);
    ASSERT_TRUE(b.any) << "blank page";
    // The frame bounds the dark pixels: the whole picture is on the page,
    // shrunk (never beyond the source) with its proportions.
    const std::uint32_t w = b.right - b.left, h = b.bottom - b.top;
    EXPECT_LE(w, c.width);
    EXPECT_GE(w * h, 300u * 300u) << w << "x" << h;
    EXPECT_NEAR((static_cast<double>(w) / h) / (static_cast<double>(c.width) / c.height), 1.0, 0.02)
        << w << "x" << h;
    EXPECT_GT(dark_share(page, b.left, b.top, 0, 1, h), 0.95);         // left edge of the frame
    EXPECT_GT(dark_share(page, b.right - 1, b.top, 0, 1, h), 0.95);    // right
    EXPECT_GT(dark_share(page, b.left, b.top, 1, 0, w), 0.95);         // top
    EXPECT_GT(dark_share(page, b.left, b.bottom - 1, 1, 0, w), 0.95);  // bottom
    // Inside the frame the ramp is dithered: neither all black nor all white.
    const double inside = dark_share(page, b.left + w / 8, b.top + h / 8, 1, 0, w / 5);
    EXPECT_GT(inside, 0.2);
    EXPECT_LT(inside, 0.8);
  }
}

TEST(PicturePagesEndToEnd, TheFullSizeSwitchGivesAPageForEachBandOfTiles) {
  for (const PictureCase& c : kCases) {
    SCOPED_TRACE(c.file);
    REQUIRE_TREE(tree, kPrograms);
    ASSERT_TRUE(tree.add_file(c.file, c.encode(fx::framed(c.width, c.height))));
    const kit_test::KitRunResult run = tree.run("FOLMA", {tree.docs()}, "", {"KIT_PICTURES=full"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(builder_lines(run, kit_piece(tree)), Contains(fill(c.monocut, tree)));
    const std::vector<std::string> made = addins(tree);
    EXPECT_EQ(made.size(), c.full_pages);
    for (const std::string& name : made) {
      conv::Picture page;
      ASSERT_TRUE(page_of(tree, name, &page));
      EXPECT_TRUE(dark_box(page).any) << name << ": blank page";
    }
  }
}

// Pages of a scan: a drawn shape, and a picture (a 2 x 2 grey image laid over
// most of the page); neither holds text.
const std::string kShapePage = "0 0 0 rg 100 150 412 500 re f\n";
const std::string kImagePage =
    "q 400 0 0 600 106 96 cm BI /W 2 /H 2 /CS /G /BPC 8 /F /AHx ID 00C0C000> EI Q\n";

TEST(PicturePagesEndToEnd, APdfWithoutTextGivesAPicturePerPage) {
  REQUIRE_TREE(tree, kPrograms);
  ASSERT_TRUE(tree.add_file("SCANNED.PDF", fx::make_pdf_of_streams("(Scan)", {kShapePage, kImagePage})));
  const kit_test::KitRunResult run = tree.run("FOLMA", {tree.docs()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.err, ::testing::HasSubstr("1 document read, 2 add-ins made"));
  EXPECT_EQ(addins(tree), (std::vector<std::string>{"SCANNE0.adi", "SCANNE1.adi"})) << run.err;
  for (const std::string& name : addins(tree)) {
    conv::Picture page;
    ASSERT_TRUE(page_of(tree, name, &page));
    const Box b = dark_box(page);
    ASSERT_TRUE(b.any) << name;
    // Letter paper in 5 x 7 tiles: 400 x 518, the shape and the picture on it
    // most of its height.
    EXPECT_LE(page.width, 400u);
    EXPECT_GT(b.bottom - b.top, 250u) << name;
  }
  for (const std::string& left : tree.list()) {
    EXPECT_EQ(left.find(".BMP"), std::string::npos) << left;
    EXPECT_EQ(left.find(".MON"), std::string::npos) << left;
    EXPECT_EQ(left.find(".TMP"), std::string::npos) << left;
  }
}

TEST(PicturePagesEndToEnd, AtMostTwentyPagesOfAScanAreDrawnAndAPdfWithoutPagesFails) {
  REQUIRE_TREE(tree, kPrograms);
  ASSERT_TRUE(
      tree.add_file("LONG.PDF", fx::make_pdf_of_streams("", std::vector<std::string>(23, kShapePage))));
  ASSERT_TRUE(tree.add_file("NONE.PDF", fx::make_pdf_of_streams("", {})));
  const kit_test::KitRunResult run = tree.run("FOLMA", {tree.docs()});
  EXPECT_NE(run.status, 0);
  EXPECT_THAT(run.err, ::testing::HasSubstr("LONG.PDF: pages 21 to 23 not drawn"));
  EXPECT_EQ(addins(tree).size(), 20u);
  std::size_t failed = 0;
  for (std::size_t at = run.err.find("failed:"); at != std::string::npos;
       at = run.err.find("failed:", at + 1)) {
    ++failed;
  }
  EXPECT_EQ(failed, 1u) << run.err;
  EXPECT_THAT(run.err, ::testing::HasSubstr("failed: NONE.PDF: DOCTOX ended with status 1"));
}

}  // namespace
}  // namespace batch_test
