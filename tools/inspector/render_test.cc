// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/inspector/render.h"

#include <gtest/gtest.h>
#include <png.h>

#include "src/creators/timetable.h"
#include "converters/text/sjis_text.h"

namespace inspector {
namespace {

// Checks the rendering functions on small inputs built in memory. Text and timetable are compared
// with the whole expected string, while the picture is decoded again with libpng and checked at
// single pixels. The timetable comes from the creators' builder, so that test also ties the
// builder's layout to the reader's.
TEST(Render, TextBlockAsUtf8UpToItsPadding) {
  std::vector<std::uint8_t> block(28000, 0x1A);
  const std::string sjis = "\x8c\xc3\x8e\x96\x8b\x4c\r\nline two\r\n";
  std::copy(sjis.begin(), sjis.end(), block.begin());
  EXPECT_EQ(render_text(block), "古事記\nline two\n");
  EXPECT_EQ(conv::sjis_to_utf8("a\x82"), "a\xEF\xBF\xBD");  // a cut-off character is marked
}

TEST(Render, TimetableShowsSectionsMarksAndDepartures) {
  creators::railpak::TimetableBuilder b;
  std::string echo;
  for (const char* line : {";Central line\n", "A:Rapid\n", "B:Express\n"}) b.first_pass(line, &echo);
  for (const char* line : {"#Weekdays\n", "6:05 20A 35B\n", "7:00A 15 30AB 45;last\n"})
    b.second_pass(line, &echo);
  const auto& t = b.timetable();
  // Sections 1 and 2 have tables without departures, so they are listed with an empty name and are
  // not cut off.
  EXPECT_EQ(render_timetable(t.section_names, t.mark_names, t.tables),
            "marks:\n  1  Rapid\n  2  Express\n"
            "section 0: Weekdays\n  06: 05 20[1] 35[2]\n  07: 00[1] 15 30[1,2] 45\n"
            "section 1: \n  (no departures)\nsection 2: \n  (no departures)\n");
}

TEST(Render, PageAsPngWithSetBitsDark) {
  std::vector<std::uint8_t> block(28946, 0);
  block[0] = 2;                        // two tile columns: 160 x 1440 pixels
  // With two columns, tile 1 starts at x = 80, so this bit is pixel (80, 0).
  block[2 + 804 * 1 + 4] = 0x80;       // tile 1, row 0: its leftmost pixel
  // Tile 2 opens the second tile row, so its row 1 is y = 81.
  block[2 + 804 * 2 + 4 + 10] = 0x01;  // tile 2, row 1: pixel 7
  std::vector<std::uint8_t> png;
  std::string error;
  ASSERT_TRUE(render_page_png(block, &png, &error)) << error;

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
  image.format = PNG_FORMAT_GRAY;
  ASSERT_EQ(image.width, 160u);
  ASSERT_EQ(image.height, 160u);  // tile rows 2 to 17 hold nothing
  std::vector<std::uint8_t> grey(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, grey.data(), 0, nullptr));
  EXPECT_EQ(grey[80], 0);  // (80, 0)
  EXPECT_EQ(grey[81], 255);
  EXPECT_EQ(grey[81 * 160 + 7], 0);  // (7, 81)
  EXPECT_EQ(grey[0], 255);
  // There are 36 tiles, so 37 columns must be refused.
  block[0] = 37;
  EXPECT_FALSE(render_page_png(block, &png, &error));
}

}  // namespace
}  // namespace inspector
