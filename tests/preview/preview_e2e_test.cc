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
#include "platform/packer/addin_format.h"
#include "tools/inspector/sjis_text.h"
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

// The titles of the add-ins below `folder`, as UTF-8.
std::vector<std::string> titles_below(const fs::path& folder) {
  std::vector<std::string> titles;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.path().extension() != ".adi") continue;
    const kit_test::Bytes bytes = kit_test::read_bytes(entry.path());
    addin::AddIn addin;
    std::string error;
    EXPECT_TRUE(addin::verify_addin(bytes, &addin, &error)) << entry.path() << ": " << error;
    titles.push_back(inspector::sjis_to_utf8(addin.title));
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

  const kit_test::RunResult folma = kit_test::run_program({KIT_DIR "/FOLMA", docs});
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

}  // namespace
