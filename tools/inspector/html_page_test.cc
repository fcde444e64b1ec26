/*
 * Tests the page and the line cutting by comparing strings. text_addin packs real add-ins in
 * memory with the packer's own functions, so html_page runs its full path of verifying, reading
 * and rendering without touching the disk. The ScreenLines test calls screen_lines directly, with
 * a narrower screen than the page uses.
 */
#include "tools/inspector/html_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/packer/addin_format.h"
#include "platform/packer/viewer_image.h"
#include "tools/inspector/render.h"

namespace inspector {
namespace {

// The text must fit in the 28000 bytes of the block; the rest stays filled with 0x1A. The checks
// are EXPECT and not ASSERT because ASSERT can't be used in a function that returns a value.
AddInFile text_addin(const std::string& name, const std::string& title, const std::string& text) {
  std::vector<std::uint8_t> block(28000, 0x1A);
  std::copy(text.begin(), text.end(), block.begin());
  const addin::RegionContent region{64, block};
  std::vector<std::uint8_t> image, bytes;
  std::string error;
  EXPECT_TRUE(addin::make_viewer_image("txtread", {&region, 1}, &image, &error)) << error;
  EXPECT_TRUE(addin::encode_addin(title, "txtread", image, &bytes, &error)) << error;
  return {name, bytes};
}

// Titles, file names and texts are the user's data: none of them can add
// markup to the page.
TEST(HtmlPage, EscapesEverythingFromTheFiles) {
  const std::string page =
      html_page("docs/<x>", {text_addin("a&b\".adi", "<script>alert('t')</script> & \"q\"",
                                        "<b>not bold</b>\r\n&amp; stays text\r\n")});
  for (const char* raw : {"<script>", "<b>", "docs/<x>", "a&b\""}) {
    EXPECT_EQ(page.find(raw), std::string::npos) << raw;
  }
  // The text already holds "&amp;", which must come out as "&amp;amp;": the reader then sees the
  // characters as they stood in the file.
  for (const char* escaped : {"&lt;script&gt;alert(&#39;t&#39;)&lt;/script&gt; &amp; &quot;q&quot;",
                              "&lt;b&gt;not bold&lt;/b&gt;\n&amp;amp; stays text",
                              "<title>Add-ins in docs/&lt;x&gt;</title>", "a&amp;b&quot;.adi"}) {
    EXPECT_NE(page.find(escaped), std::string::npos) << escaped;
  }
}

TEST(HtmlPage, ShowsSizeAndUploadTimeAndWhatIsWrongWithABadFile) {
  const AddInFile good = text_addin("MEMO00.adi", "memo", "text\r\n");
  std::vector<std::uint8_t> broken = good.bytes;
  // One flipped bit leaves the length unchanged, so the summary still counts 2 * 28,097 = 56,194
  // bytes.
  broken[40] ^= 1;
  const std::string page = html_page("docs", {good, {"BAD00.adi", broken}});
  ASSERT_EQ(good.bytes.size(), 28097u);
  EXPECT_NE(page.find("<p class=\"summary\">2 add-ins, 56,194 bytes, about 15 s to send at "
                      "38400 bit/s.</p>"),
            std::string::npos);
  EXPECT_NE(page.find("<p class=\"facts\">MEMO00.adi · viewer txtread · 28,097 bytes · 7.5 s at "
                      "38400 bit/s</p>"),
            std::string::npos);
  const std::size_t bad = page.find("<section class=\"addin bad\">\n<h2>BAD00.adi</h2>");
  // Must stop the test here, because the next search starts from this position.
  ASSERT_NE(bad, std::string::npos);
  EXPECT_NE(page.find("not an add-in the organiser can show: ", bad), std::string::npos);
}

TEST(ScreenLines, CutAtTheScreensColumnsWithoutSplittingACharacter) {
  const struct {
    const char* what;
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"short lines stay", "one\r\n\r\ntwo\r\n", {"one", "", "two"}},
      {"a long line is cut, blanks kept", std::string(26, 'a') + " b", {std::string(24, 'a'), "aa b"}},
      {"a two-byte character is not split at the edge",
       std::string(23, 'x') + "\x82\xa0yy",
       {std::string(23, 'x'), "\xe3\x81\x82yy"}},
  };
  // The width is 24. In the last case 23 columns are taken and the two-byte character needs two,
  // so it moves whole to the next line, where it appears as three bytes of UTF-8.
  for (const auto& c : cases) {
    std::vector<std::uint8_t> block(c.text.begin(), c.text.end());
    block.push_back(0x1A);
    EXPECT_EQ(screen_lines(block, 24), c.lines) << c.what;
  }
}

}  // namespace
}  // namespace inspector
