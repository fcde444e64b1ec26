// HTOX after NKF on every page of the corpus, as the HTML recipe runs them.
#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "src/common/shift_jis.h"
#include "tests/converters/converter_support.h"

namespace conv_test {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0, end;
  while ((end = text.find("\r\n", start)) != std::string::npos) {
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  EXPECT_EQ(start, text.size()) << "text does not end with CR LF";
  return lines;
}

// True when the line holds whole Shift-JIS characters only.
bool whole_characters(const std::string& line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (common::is_shift_jis_lead(static_cast<std::uint8_t>(line[i]))) {
      if (++i == line.size()) return false;
    }
  }
  return true;
}

RunResult htox_after_nkf(const std::string& page, const dos::ScratchDirectory& dir,
                         const std::string& option) {
  const RunResult nkf = run_program({kit_program("NKF")}, input_from(page));
  EXPECT_EQ(nkf.status, 0) << page;
  write_file(dir / "HTM.TMP", nkf.out);
  std::vector<std::string> argv = {kit_program("HTOX")};
  if (!option.empty()) argv.push_back(option);
  argv.push_back(dir / "htm.tmp");  // found whatever the case
  return run_program(argv);
}

TEST(Htox, EveryCorpusPageAt48Columns) {
  KIT_TEST_NEEDS_CORPUS();
  dos::ScratchDirectory dir;
  int pages = 0;
  for (const std::string& page : corpus_files("html")) {
    const std::string name = std::filesystem::path(page).filename().string();
    const RunResult run = htox_after_nkf(page, dir, "/C48");
    ASSERT_EQ(run.status, 0) << name << ": " << run.err;
    EXPECT_EQ(run.err, "") << name;
    const std::vector<std::string> lines = lines_of(run.out);
    ASSERT_FALSE(lines.empty()) << name;
    EXPECT_EQ(lines[0].rfind("Title:  ", 0), 0u) << name;
    EXPECT_LE(lines[0].size(), 8u + 119u) << name;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_TRUE(whole_characters(lines[i])) << name << " line " << i + 1;
      if (i > 0) {
        EXPECT_LE(lines[i].size(), 48u) << name << " line " << i + 1;
      }
    }
    EXPECT_EQ(run.out.find("<script"), std::string::npos) << name;
    ++pages;
  }
  EXPECT_GT(pages, 40);
}

TEST(Htox, TitlesFromCorpusPagesInEveryCode) {
  KIT_TEST_NEEDS_CORPUS();
  const struct {
    const char* page;
    std::string title;  // Shift-JIS
  } cases[] = {
      {"eucjp-w3m-doc-jp-STORY.html", "w3m\x82\xCC\x8A\x4A\x94\xAD\x82\xC9\x82\xC2\x82\xA2\x82\xC4"},
      {"utf8-sakura-HLP000001.html",
       "\x83\x54\x83\x4E\x83\x89\x83\x47\x83\x66\x83\x42\x83\x5E "
       "\x83\x77\x83\x8B\x83\x76\x96\xDA\x8E\x9F"},
      {"iso2022jp-namazu-test-html.html", "Namazu \x82\xCC\x83\x65\x83\x58\x83\x67"},
      {"en-readability-ol.html", ""},
  };
  dos::ScratchDirectory dir;
  for (const auto& c : cases) {
    const RunResult run = htox_after_nkf(corpus_path("html/") + c.page, dir, "/C48");
    ASSERT_EQ(run.status, 0) << c.page;
    EXPECT_EQ(run.out.substr(0, run.out.find("\r\n")), "Title:  " + c.title) << c.page;
  }
}

TEST(Htox, GoldenOutputOfACorpusPage) {
  KIT_TEST_NEEDS_CORPUS();
  dos::ScratchDirectory dir;
  const std::string page = corpus_path("html/sjis-sakura-HLP000089.html");
  const RunResult wrapped = htox_after_nkf(page, dir, "/C48");
  ASSERT_EQ(wrapped.status, 0);
  EXPECT_EQ(checksum(wrapped.out), "739a4fffc2e9acc6");
  const RunResult unwrapped = htox_after_nkf(page, dir, "");
  ASSERT_EQ(unwrapped.status, 0);
  EXPECT_EQ(checksum(unwrapped.out), "e5dff564d28fa036");
}

TEST(Htox, WrongCommandLinesAndMissingFiles) {
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{}, {"/C48"}, {"A", "B"}, {"/C1", "A"}, {"/CX", "A"}}) {
    std::vector<std::string> argv = {kit_program("HTOX")};
    argv.insert(argv.end(), words.begin(), words.end());
    const RunResult run = run_program(argv);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "usage: HTOX [/Cnn] FILE\n");
  }
  dos::ScratchDirectory dir;
  const RunResult run = run_program({kit_program("HTOX"), "/C48", dir / "NONE.TMP"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind("HTOX: ", 0), 0u);
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
  EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace conv_test
