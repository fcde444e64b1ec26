// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/packer/templates.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "src/addin/viewer_image.h"

namespace packer {
namespace {

// Checks the templates from two sides. The first test reads each one back and compares it with the
// region table it was made from; the second looks for the empty document's bytes at literal
// offsets, so a changed region constant shows up there too.
TEST(Templates, EachIsAViewerImageWhoseRegionsAreTheCreatorsRegions) {
  for (const addin::TemplateKind* kind : addin::kTemplates) {
    SCOPED_TRACE(kind->template_name);
    std::vector<std::uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(make_template(*kind, &bytes, &error)) << error;
    EXPECT_EQ(bytes.size(), addin::template_length(*kind));
    addin::ViewerImage image;
    ASSERT_TRUE(addin::read_viewer_image(bytes, &image, &error)) << error;
    EXPECT_EQ(image.viewer, kind->viewer);
    ASSERT_EQ(image.regions.size(), kind->regions.size());
    for (std::size_t i = 0; i < image.regions.size(); ++i) {
      EXPECT_EQ(image.regions[i].offset, kind->regions[i].offset);
      EXPECT_EQ(image.regions[i].length, kind->regions[i].length);
    }
  }
}

TEST(Templates, RegionsHoldAnEmptyDocument) {
  std::vector<std::uint8_t> doc, rail, pic;
  std::string error;
  ASSERT_TRUE(make_template(addin::kTextTemplate, &doc, &error));
  ASSERT_TRUE(make_template(addin::kTimetableTemplate, &rail, &error));
  ASSERT_TRUE(make_template(addin::kPictureTemplate, &pic, &error));
  EXPECT_TRUE(std::all_of(doc.begin() + 2816, doc.end(), [](auto b) { return b == 0x1A; }));
  // Spans the first two regions and the four bytes between them (2882 to 2885), which belong to no
  // region and stay 0 from the image's zero fill.
  EXPECT_TRUE(std::all_of(rail.begin() + 2720, rail.begin() + 3276, [](auto b) { return b == 0; }));
  EXPECT_TRUE(std::all_of(rail.begin() + 3276, rail.end(), [](auto b) { return b == 0xFF; }));
  EXPECT_EQ(pic[1808], 1);  // one tile column
  EXPECT_EQ(pic[1808 + 2], 80);
  // 2 + 804 * 36 = 28946, the length of the region, so this index falls in the last 804-byte
  // stretch of the page.
  EXPECT_EQ(pic[1808 + 2 + 804 * 35 + 2], 80);
}

}  // namespace
}  // namespace packer
