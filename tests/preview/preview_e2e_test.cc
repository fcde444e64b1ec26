// SPDX-License-Identifier: GPL-3.0-or-later
// adi-inspect --html on the add-ins that FOLMA makes of the samples, rendered
// by headless Chromium: the page must hold every add-in's title, escaped as
// text, and its picture must not be blank.
#include <png.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "src/dos/scratch_directory.h"
#include "src/addin/addin_format.h"
#include "converters/text/sjis_text.h"
#include "tests/support/run_program.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

std::string on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (std::size_t start = 0; start <= dirs.size();) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const fs::path candidate = fs::path(dirs.substr(start, end - start)) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return "";
}

// Text as a browser's serializer writes it inside an element.
std::string as_dom_text(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
  return out;
}

// Chromium in a profile and a home of the test's own, so that nothing is left
// elsewhere; empty when it is not installed.
struct Browser {
  std::vector<std::string> command;
  kit_test::RunOptions options;
};

Browser browser_in(const dos::ScratchDirectory& scratch) {
  Browser b;
  const std::string chromium = on_path("chromium");
  if (chromium.empty()) return b;
  b.options.environment =
      kit_test::environment_with({"HOME=" + (scratch / "home"), "XDG_CONFIG_HOME=" + (scratch / "home"),
                                  "XDG_CACHE_HOME=" + (scratch / "home")});
  b.command = {chromium, "--headless", "--disable-gpu", "--user-data-dir=" + (scratch / "profile")};
  if (geteuid() == 0) b.command.push_back("--no-sandbox");
  return b;
}

// A screenshot of the window, as grey levels, row by row.
struct Shot {
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint8_t> grey;
};

bool read_shot(const std::string& path, Shot* shot) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_GRAY;
  shot->width = image.width;
  shot->height = image.height;
  shot->grey.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, shot->grey.data(), 0, nullptr) != 0;
}

// A one-bit bitmap of that size, every pixel black.
std::string black_bitmap(std::uint32_t w, std::uint32_t h) {
  const std::uint32_t stride = (w + 31) / 32 * 4;
  std::string b(62, '\0');
  const auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, 62 + stride * h);
  put32(10, 62);
  put32(14, 40);
  put32(18, w);
  put32(22, h);
  b[26] = 1;
  b[28] = 1;
  b[58] = b[59] = b[60] = '\xFF';
  return b + std::string(std::size_t{stride} * h, '\xFF');
}

// The titles of the add-ins below `folder`, as UTF-8.
std::vector<std::string> titles_below(const fs::path& folder) {
  std::vector<std::string> titles;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.path().extension() != ".adi") continue;
    const kit_test::Bytes bytes = kit_test::read_bytes(entry.path());
    addin::AddIn addin;
    std::string error;
    EXPECT_TRUE(addin::verify_addin(bytes, &addin, &error)) << entry.path() << ": " << error;
    titles.push_back(conv::sjis_to_utf8(addin.title));
  }
  return titles;
}

TEST(PreviewPage, ChromiumShowsEveryAddInOfTheSamples) {
  const std::string chromium = on_path("chromium");
  if (chromium.empty()) GTEST_SKIP() << "chromium is not installed (Debian package chromium)";
  const dos::ScratchDirectory scratch;
  ASSERT_FALSE(scratch.path().empty());
  const fs::path docs = scratch / "samples";
  fs::copy(KIT_SOURCE_DIR "/samples", docs, fs::copy_options::recursive);
  // A page title is the user's data too: this one would be markup if it were
  // not escaped.
  kit_test::write_file(docs / "hostile.html",
                       "<html><head><title>&lt;script&gt;document.title='owned'&lt;/script&gt; "
                       "&amp; &lt;b&gt;bold&lt;/b&gt;</title></head><body><p>x</p></body></html>");

  kit_test::RunOptions in_scratch;  // FOLMA's journal of temporaries goes there
  in_scratch.environment = kit_test::environment_with({"XDG_STATE_HOME=" + (scratch / "state")});
  const kit_test::RunResult folma = kit_test::run_program({KIT_DIR "/FOLMA", docs}, in_scratch);
  ASSERT_EQ(folma.status, 0) << folma.err;
  const std::vector<std::string> titles = titles_below(docs);
  ASSERT_GE(titles.size(), 10u) << folma.out << folma.err;

  const std::string page = scratch / "preview.html";
  const kit_test::RunResult inspect = kit_test::run_program({ADI_INSPECT, "--html", docs, page});
  ASSERT_EQ(inspect.status, 0) << inspect.err;

  // A profile and a home of the test's own, so that nothing is left elsewhere.
  kit_test::RunOptions options;
  options.environment =
      kit_test::environment_with({"HOME=" + (scratch / "home"), "XDG_CONFIG_HOME=" + (scratch / "home"),
                                  "XDG_CACHE_HOME=" + (scratch / "home")});
  std::vector<std::string> browser = {chromium, "--headless", "--disable-gpu",
                                      "--user-data-dir=" + (scratch / "profile")};
  if (geteuid() == 0) browser.push_back("--no-sandbox");

  std::vector<std::string> dump = browser;
  dump.insert(dump.end(), {"--dump-dom", "file://" + page});
  const kit_test::RunResult dom = kit_test::run_program(dump, options);
  ASSERT_EQ(dom.status, 0) << dom.err;
  for (const std::string& title : titles) {
    EXPECT_NE(dom.out.find("<h2>" + as_dom_text(title) + "</h2>"), std::string::npos) << title;
  }
  EXPECT_NE(dom.out.find("&lt;script&gt;document.title='owned'&lt;/script&gt; &amp; &lt;b&gt;"),
            std::string::npos);
  EXPECT_EQ(dom.out.find("<script"), std::string::npos);
  EXPECT_NE(dom.out.find("<title>Add-ins in "), std::string::npos);

  const std::string shot = scratch / "preview.png";
  std::vector<std::string> screenshot = browser;
  screenshot.insert(screenshot.end(), {"--screenshot=" + shot, "--window-size=1000,1600", "file://" + page});
  const kit_test::RunResult drawn = kit_test::run_program(screenshot, options);
  ASSERT_EQ(drawn.status, 0) << drawn.err;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, shot.c_str())) << image.message;
  image.format = PNG_FORMAT_GRAY;
  std::vector<std::uint8_t> grey(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, grey.data(), 0, nullptr)) << image.message;
  std::size_t dark = 0, light = 0;
  for (std::uint8_t v : grey) {
    if (v < 96)
      ++dark;
    else if (v > 224)
      ++light;
  }
  // Text, tables and pictures draw dark on light: each is a good part of the page.
  EXPECT_GT(dark, grey.size() / 100) << "the page looks blank";
  EXPECT_GT(light, grey.size() / 10) << "the page looks filled";
}

// A page of 2880 x 80 pixels and one of 80 x 2880, each the one add-in of its
// folder: each is drawn whole inside a window of 800 x 600, not cut at its
// right or bottom edge, and still large.
TEST(PreviewPage, APicturePageIsSeenWholeInTheWindow) {
  const dos::ScratchDirectory scratch;
  const Browser browser = browser_in(scratch);
  if (browser.command.empty()) GTEST_SKIP() << "chromium is not installed (Debian package chromium)";
  const struct {
    const char* name;
    std::uint32_t w, h;
  } cases[] = {{"TALL.BMP", 80, 2880}, {"WIDE.BMP", 2880, 80}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path docs = scratch / c.name;
    fs::create_directories(docs);
    kit_test::write_file(docs / c.name, black_bitmap(c.w, c.h));
    kit_test::RunOptions in_docs;
    in_docs.cwd = docs;
    in_docs.environment = kit_test::environment_with({"XDG_STATE_HOME=" + (scratch / "state")});
    const kit_test::RunResult made = kit_test::run_program({KIT_DIR "/PICPAK", c.name}, in_docs);
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string page = scratch / "preview.html";
    const kit_test::RunResult inspect = kit_test::run_program({ADI_INSPECT, "--html", docs, page});
    ASSERT_EQ(inspect.status, 0) << inspect.err;
    const std::string shot_file = scratch / "shot.png";
    std::vector<std::string> command = browser.command;
    command.insert(command.end(), {"--screenshot=" + shot_file, "--window-size=800,600", "file://" + page});
    const kit_test::RunResult drawn = kit_test::run_program(command, browser.options);
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    Shot shot;
    ASSERT_TRUE(read_shot(shot_file, &shot));
    // The page's black pixels; text and frames are lighter.
    std::uint32_t left = shot.width, top = shot.height, right = 0, bottom = 0;
    for (std::uint32_t y = 0; y < shot.height; ++y)
      for (std::uint32_t x = 0; x < shot.width; ++x)
        if (shot.grey[std::size_t{y} * shot.width + x] < 16) {
          left = std::min(left, x);
          top = std::min(top, y);
          right = std::max(right, x);
          bottom = std::max(bottom, y);
        }
    ASSERT_LT(left, right) << "no picture in the window";
    EXPECT_GT(top, 0u);
    EXPECT_LT(right, shot.width - 8);
    EXPECT_LT(bottom, shot.height - 4);
    EXPECT_GT(c.h > c.w ? bottom - top : right - left, 300u);
  }
}

}  // namespace
