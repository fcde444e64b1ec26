// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/inspector/html_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/addin/addin_format.h"
#include "src/addin/viewer_image.h"
#include "tools/inspector/render.h"

namespace inspector {
namespace {

// Checks html_page by searching its result for exact strings, and screen_lines by comparing whole
// lists of lines. text_addin and picture_addin make the input in memory: each fills a block, wraps
// it as the only region of a viewer image and encodes that as an add-in, so the page tests need no
// files on disk. A change to the page's markup or wording has to be followed in the strings here.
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
  // The page's own markup must not contain these strings either: it writes its bold tag with a
  // class, so a bare "<b>" can only come from the text.
  for (const char* raw : {"<script>", "<b>", "docs/<x>", "a&b\""}) {
    EXPECT_EQ(page.find(raw), std::string::npos) << raw;
  }
  // Text that already looks escaped is escaped once more, "&amp;" to "&amp;amp;", so that the
  // reader sees what the file holds. The CR LF between the lines arrives as one newline.
  for (const char* escaped : {"&lt;script&gt;alert(&#39;t&#39;)&lt;/script&gt; &amp; &quot;q&quot;",
                              "&lt;b&gt;not bold&lt;/b&gt;\n&amp;amp; stays text",
                              "<title>Add-ins in docs/&lt;x&gt;</title>", "a&amp;b&quot;.adi"}) {
    EXPECT_NE(page.find(escaped), std::string::npos) << escaped;
  }
}

TEST(HtmlPage, ShowsSizeAndUploadTimeAndWhatIsWrongWithABadFile) {
  const AddInFile good = text_addin("MEMO00.adi", "memo", "text\r\n");
  std::vector<std::uint8_t> broken = good.bytes;
  // One flipped bit leaves the length alone, so both files count 28,097 bytes and the summary says
  // 56,194.
  broken[40] ^= 1;
  const std::string page = html_page("docs", {good, {"BAD00.adi", broken}});
  // An assertion, because the figures expected below follow from this size. The total time is over
  // ten seconds and so loses the decimal that the single 7.5 s keeps.
  ASSERT_EQ(good.bytes.size(), 28097u);
  EXPECT_NE(page.find("<p class=\"summary\">2 add-ins, 56,194 bytes, about 15 s to send at "
                      "38400 bit/s.</p>"),
            std::string::npos);
  EXPECT_NE(page.find("<p class=\"facts\">MEMO00.adi · viewer txtread · 28,097 bytes · 7.5 s at "
                      "38400 bit/s</p>"),
            std::string::npos);
  // The heading is the file name, as a file that fails the check has no title to show. The next
  // search starts from here, so the reason must come after this heading.
  const std::size_t bad = page.find("<section class=\"addin bad\" id=\"addin-2\">\n<h2>BAD00.adi</h2>");
  ASSERT_NE(bad, std::string::npos);
  EXPECT_NE(page.find("not an add-in the organiser can show: ", bad), std::string::npos);
}

// The block is 2 + 36 * 804 = 28946 bytes. `columns` is stored in the first byte only, so it must
// stay below 256.
AddInFile picture_addin(const std::string& name, const std::string& title, std::uint16_t columns) {
  std::vector<std::uint8_t> block(28946, 0);
  block[0] = static_cast<std::uint8_t>(columns);
  // Tile t starts at 2 + 804 * t and gets an 80 in its first and third bytes; for t = 1 these are
  // bytes 806 and 808. With 36 columns the page is 36 * 80 = 2880 pixels wide.
  for (int t = 0; t < 36; ++t) block[2 + 804 * t] = block[4 + 804 * t] = 80;
  block[6] = 0xFF;  // a black run in the first tile
  const addin::RegionContent region{1808, block};
  std::vector<std::uint8_t> image, bytes;
  std::string error;
  EXPECT_TRUE(addin::make_viewer_image("bmpview", {&region, 1}, &image, &error)) << error;
  EXPECT_TRUE(addin::encode_addin(title, "bmpview", image, &bytes, &error)) << error;
  return {name, bytes};
}

// Each add-in says which document it came from, as its title names it, and a
// picture page is drawn no larger than the window.
TEST(HtmlPage, NamesTheDocumentAndFitsPicturesToTheWindow) {
  const std::string page = html_page(
      "docs",
      {picture_addin("IMG_200.adi", "IMG_2041.JPG page:0", 36), text_addin("MEMO00.adi", "memo.txt -00", "x"),
       text_addin("NOTE00.adi", "plain title", "x"), picture_addin("MAP1.adi", "maps\\city.png page:1", 1)});
  for (const char* shown :
       {"<section class=\"addin\" id=\"addin-1\" data-viewer=\"bmpview\">\n<h2>IMG_2041.JPG page:0</h2>\n"
        "<p class=\"from\">from <b class=\"document\">IMG_2041.JPG</b>, page 0</p>",
        "<h2>memo.txt -00</h2>\n<p class=\"from\">from <b class=\"document\">memo.txt</b>, part 00</p>",
        "<p class=\"from\">from <b class=\"document\">maps\\city.png</b>, page 1</p>",
        // 36 tile columns, one tile row: 2880 x 80, at most the window's width
        // and, at 36 to 1, a 36th of its height.
        "width=\"5760\" height=\"160\" style=\"width: min(5760px, calc(100% - 12px), calc((100vh - 16em) * 36.000000))\"",
        "width=\"160\" height=\"160\" style=\"width: min(160px, calc(100% - 12px), calc((100vh - 16em) * 1.000000))\""}) {
    EXPECT_NE(page.find(shown), std::string::npos) << shown << "\n" << page.substr(0, 3000);
  }
  // A title without a mark names no document, so no "from" line may follow its heading.
  EXPECT_EQ(page.find("<h2>plain title</h2>\n<p class=\"from\">"), std::string::npos);
}

// In the last case 23 columns are taken and the two-byte character needs two, so it moves whole to
// the next line and the first stays one column short. The input is Shift JIS and the lines come
// back as UTF-8.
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
  for (const auto& c : cases) {
    std::vector<std::uint8_t> block(c.text.begin(), c.text.end());
    // Ends the text, and must not show up in the lines.
    block.push_back(0x1A);
    EXPECT_EQ(screen_lines(block, 24), c.lines) << c.what;
  }
}

}  // namespace
}  // namespace inspector
