// SPDX-License-Identifier: GPL-3.0-or-later
// HTOX after NKF on every page of the corpus, as the HTML recipe runs them.
#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "src/common/shift_jis.h"
#include "tests/converters/converter_support.h"

namespace conv_test {
namespace {

// Splits at each CR LF and drops the pair, so "a\r\nb\r\n" gives "a" and "b"; a lone LF stays
// inside its line. Empty text gives no lines and passes the check at the end, so a caller that
// needs a first line must test for it.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0, end;
  while ((end = text.find("\r\n", start)) != std::string::npos) {
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  // After the last pair, start stands just past it, which is the text's end only when the text
  // closes with CR LF. A tail without one is reported here and is not in the lines returned. The
  // check is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
  // value.
  EXPECT_EQ(start, text.size()) << "text does not end with CR LF";
  return lines;
}

// True when the line holds whole Shift-JIS characters only.
bool whole_characters(const std::string& line) {
  // The walk has to begin at the start of the line: a Shift-JIS trail byte can have the value of
  // an ASCII character or of a lead byte, so a byte looked at alone does not tell which it is.
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (common::is_shift_jis_lead(static_cast<std::uint8_t>(line[i]))) {
      // Steps over the trail byte without looking at its value. A line that ends in 82 fails here,
      // one that ends in 82 CC passes; this is how a wrap in the middle of a character is caught.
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
  // An empty option is left out altogether, as it would otherwise reach HTOX as an empty argument
  // of its own.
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
    // Stops at the first page that fails, since the checks below mean nothing without its text.
    ASSERT_EQ(run.status, 0) << name << ": " << run.err;
    EXPECT_EQ(run.err, "") << name;
    const std::vector<std::string> lines = lines_of(run.out);
    // Guards lines[0] below, which must not be read from an empty vector.
    ASSERT_FALSE(lines.empty()) << name;
    // With a start position of 0, rfind can match only at the beginning, which makes this a test
    // for a prefix.
    EXPECT_EQ(lines[0].rfind("Title:  ", 0), 0u) << name;
    EXPECT_LE(lines[0].size(), 8u + 119u) << name;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_TRUE(whole_characters(lines[i])) << name << " line " << i + 1;
      if (i > 0) {
        // Bytes stand for columns here: a two-byte Shift-JIS character takes two columns, so 48
        // bytes hold 48 ASCII characters or 24 double-width ones.
        EXPECT_LE(lines[i].size(), 48u) << name << " line " << i + 1;
      }
    }
    EXPECT_EQ(run.out.find("<script"), std::string::npos) << name;
    ++pages;
  }
  // Without this the test would pass having checked nothing, should the list of pages come back
  // empty or cut short.
  EXPECT_GT(pages, 40);
}

TEST(Htox, TitlesFromCorpusPagesInEveryCode) {
  KIT_TEST_NEEDS_CORPUS();
  // The titles are Shift-JIS whatever the page's own code, because NKF has converted the page
  // before HTOX sees it.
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
    // Compares the whole first line, so a page with an empty title must still give the label with
    // its two trailing spaces. Should the output hold no CR LF, find gives npos, substr returns
    // all of the text, and the comparison shows it.
    EXPECT_EQ(run.out.substr(0, run.out.find("\r\n")), "Title:  " + c.title) << c.page;
  }
}

TEST(Htox, GoldenOutputOfACorpusPage) {
  KIT_TEST_NEEDS_CORPUS();
  dos::ScratchDirectory dir;
  const std::string page = corpus_path("html/sjis-sakura-HLP000089.html");
  const RunResult wrapped = htox_after_nkf(page, dir, "/C48");
  ASSERT_EQ(wrapped.status, 0);
  // The same value stands for this page in the table of the next test, where HTOX reads the file
  // without NKF before it: both ways must give the same bytes.
  EXPECT_EQ(checksum(wrapped.out), "739a4fffc2e9acc6");
  // The empty option leaves /C48 off the command line. The checksum expected below differs from
  // the one above, so the option must have an effect on this page.
  const RunResult unwrapped = htox_after_nkf(page, dir, "");
  ASSERT_EQ(unwrapped.status, 0);
  EXPECT_EQ(checksum(unwrapped.out), "e5dff564d28fa036");
}

// HTOX on each page and text of the corpus as it is, in its own code: the text
// as HTOX has always written it. The pages cover every code HTOX recognises
// (ASCII, EUC-JP, ISO-2022-JP, Shift-JIS, UTF-8, UTF-16 with and without a
// byte-order mark), and the longer texts a code that only more than one piece
// decides.
TEST(Htox, GoldenOutputOfEveryCorpusFile) {
  KIT_TEST_NEEDS_CORPUS();
  // Several files share a checksum on purpose of the comparison: the five kojiki files, in EUC-JP,
  // ISO-2022-JP, Shift-JIS, UTF-16 and UTF-8, must all give the same bytes. When only one of such
  // a group changes, the reading of that one code is the place to look.
  const struct {
    const char* file;
    const char* checksum;  // of the text at 48 columns
  } cases[] = {
      {"html/ascii-chardet_chromium_iso-8859-1_with_no_encoding_specified.html", "cbe48bf0d4a8eb8e"},
      {"html/ascii-namazu-test-en-html.html", "3da0b9099ecdb2ac"},
      {"html/en-readability-005-unescape-html-entities.html", "72b9ffe0679debfe"},
      {"html/en-readability-comment-inside-script-parsing.html", "6fab034b29c58abf"},
      {"html/en-readability-ietf-1.html", "5346f0cdbf457b11"},
      {"html/en-readability-invalid-attributes.html", "d61a44e559fb6790"},
      {"html/en-readability-keep-tabular-data.html", "8da2a831b236e05b"},
      {"html/en-readability-ol.html", "8cd264e20192f8b1"},
      {"html/en-readability-reordering-paragraphs.html", "71ca3468310fafee"},
      {"html/en-readability-simplyfound-1.html", "90d89a3a1d874fd3"},
      {"html/en-readability-table-style-attributes.html", "1a4fe94f584e1ead"},
      {"html/en-w3m-doc-MANUAL.html", "58e49bd212665348"},
      {"html/eucjp-chardet_mozilla_bug426271_text-euc-jp.html", "3015e2306028faa3"},
      {"html/eucjp-chardet_mozilla_bug431054_text.html", "8a3ee4a5727bb928"},
      {"html/eucjp-chardet_mozilla_bug620106_text.html", "cf30820bb13bb913"},
      {"html/eucjp-namazu-doc-ja-manual.html", "23d2dc9f494971a1"},
      {"html/eucjp-namazu-doc-ja-tips.html", "9874899dbed1deb1"},
      {"html/eucjp-namazu-doc-ja-tutorial.html", "017cfafdf2984951"},
      {"html/eucjp-w3m-doc-jp-FAQ.html", "50db6170bd64201b"},
      {"html/eucjp-w3m-doc-jp-MANUAL.html", "844c58a982572ebf"},
      {"html/eucjp-w3m-doc-jp-STORY.html", "3e2c6b14f7957559"},
      {"html/iso2022jp-namazu-test-html.html", "549f60a03fd8a4cc"},
      {"html/iso2022jp-namazu-test-msg00000.html", "a43bb4eebdfe3991"},
      {"html/nulpadded-chardet_mozilla_bug638318_text.html", "46245e5eccca20b9"},
      {"html/sjis-aozora2html-chukiichiran_kinyurei.html", "01d3682759797f9b"},
      {"html/sjis-aozora2html-chukiichiran_kinyurei_unicode.html", "812e1918392bc5f2"},
      {"html/sjis-chardet-chromium_no_encoding_specified.html", "517504528c052c1a"},
      {"html/sjis-sakura-HLP000001.html", "9027a8a81e01fce3"},
      {"html/sjis-sakura-HLP000004.html", "4556a5efa31da741"},
      {"html/sjis-sakura-HLP000078.html", "821ab45605c6e8c4"},
      {"html/sjis-sakura-HLP000089.html", "739a4fffc2e9acc6"},
      {"html/sjis-sakura-HLP000193.html", "4ba3582410366514"},
      {"html/sjis-sakura-HLP000268.html", "27f54aea3e7a8b42"},
      {"html/sjis-sakura-HLP_LISENCE-GFDL.html", "c700df51e55fe405"},
      {"html/sjis-sakura-HLP_UR009.html", "eb4bae06071477aa"},
      {"html/utf16be-chardet-plane1-utf-16be.html", "9ca69a77658bf84d"},
      {"html/utf16le-chardet-plane1-utf-16le.html", "9ca69a77658bf84d"},
      {"html/utf8-chardet_chromium_UTF-8_with_no_encoding_specified.html", "6aff59c6efe83564"},
      {"html/utf8-chardet_mozilla_bug306272_text.html", "c0aaafaf147d6d24"},
      {"html/utf8-chardet_mozilla_bug426271_text-utf-8.html", "8ca3f0d6ccf01847"},
      {"html/utf8-readability-hukumusume.html", "dea1159a02d123d6"},
      {"html/utf8-readability-yahoo-4.html", "a483a27e865b6de1"},
      {"html/utf8-sakura-HLP000001.html", "b7ce51f86645f10f"},
      {"html/utf8-sakura-HLP000089.html", "563e79a7d3ddc354"},
      {"html/utf8-w3m-doc-jp-MANUAL.html", "844c58a982572ebf"},
      {"text/ambiguous-eucjp-namazu-ja-mac-README.TXT", "d1558607017d14dc"},
      {"text/cp932-cchardet-wikipediaJa_Japan.txt", "7cb847e88b5bce5f"},
      {"text/cp932-chardet-hardsoft.at.webry.info.xml", "565077ff78457992"},
      {"text/cp932-chardet-www2.chuo-u.ac.jp-suishin.xml", "e5ba2b119eb24b2e"},
      {"text/en-gutenberg-alice29.txt", "450b4ff244564655"},
      {"text/en-gutenberg-plrabn12.txt", "3a5ba59454dfcccd"},
      {"text/en-uchardet-ascii.txt", "46692fbd23a33f05"},
      {"text/en-wuffs-midsummer.txt", "12ea4b9dc19dfdfc"},
      {"text/eucjp-aozora-kojiki-51732.txt", "21833e8484764272"},
      {"text/eucjp-chardet-siesta.co.jp.aozora.xml", "51721ff8ec39c938"},
      {"text/eucjp-chardet-ude_1.txt", "7ff636b372512615"},
      {"text/eucjp-namazu-README-ja.txt", "7f6dc46a2c9f1939"},
      {"text/eucjp-uchardet-ja-euc-jp.txt", "1c05a9e48aa8a810"},
      {"text/eucjp-w3m-doc-jp-HISTORY.txt", "563a467c6f5569e3"},
      {"text/eucjp-w3m-doc-jp-README.func.txt", "484d4e3e4b951c99"},
      {"text/invalid-sjis-encoding_rs-shift_jis_in.txt", "58b615db2b3392a9"},
      {"text/invalid-sjis-encoding_rs-shift_jis_in_ref.utf8.txt", "ceae97afdabb6df5"},
      {"text/iso2022jp-aozora-kojiki-51732.txt", "21833e8484764272"},
      {"text/iso2022jp-chardet-ude_1.txt", "7ff636b372512615"},
      {"text/iso2022jp-inquisitor-codetable-jisx0212.txt", "9f9cf9d4d8f4637b"},
      {"text/iso2022jp-mixed-ascii-namazu-ChangeLog.1.txt", "3f3b1bf7c3fadbd2"},
      {"text/iso2022jp-namazu-test-mail.txt", "8fa2fc2444e7e0c3"},
      {"text/iso2022jp-namazu-test-plain.txt", "8e90df040b80ab07"},
      {"text/iso2022jp-uchardet-ja-iso-2022-jp.txt", "eb660c096d75d7a2"},
      {"text/mixed-macbinary-sjis-namazu-ja-mac-plain.txt", "e0d56f6ed6387987"},
      {"text/sjis-aozora-kojiki-51732.txt", "21833e8484764272"},
      {"text/sjis-aozora2html-chukiichiran_kinyurei.txt", "84056b32f511e6cb"},
      {"text/sjis-cchardet-wikipediaJa_One_Thousand_and_One_Nights.txt", "5db853b1b582f789"},
      {"text/sjis-chardet-blog.paseri.ne.jp.xml", "2b9f3cf19c63582d"},
      {"text/sjis-chardet-ude_1-CR.txt", "6e30f1668b152806"},
      {"text/sjis-chardet-ude_2.txt", "7ff636b372512615"},
      {"text/sjis-chardet-ude_4.txt", "948c1bf9efc0746c"},
      {"text/sjis-inquisitor-codetable-with-controls.txt", "ddd291a6d72c7a0a"},
      {"text/sjis-uchardet-ja-shift_jis.txt", "21c86da37cdec152"},
      {"text/utf16be-bom-chardet-bom-utf-16-be.srt", "c475618686674035"},
      {"text/utf16be-nobom-chardet-nobom-utf16be.txt", "b8d85ea9f43d916e"},
      {"text/utf16be-nobom-uchardet-ja-utf-16be.txt", "3e764a5cf397a799"},
      {"text/utf16le-bom-aozora-kojiki-51732.txt", "21833e8484764272"},
      {"text/utf16le-bom-chardet-bom-utf-16-le.srt", "c475618686674035"},
      {"text/utf16le-nobom-chardet-nobom-utf16le.txt", "b8d85ea9f43d916e"},
      {"text/utf16le-nobom-uchardet-ja-utf-16le.txt", "3e764a5cf397a799"},
      {"text/utf8-aozora-kojiki-51732.txt", "21833e8484764272"},
      {"text/utf8-uchardet-ja-utf-8.txt", "a06b37278c93d20f"},
      {"text/utf8-w3m-doc-jp-README.txt", "9892e78d353f9ef4"},
      {"text/utf8bom-aozora-wagahaiwa_nekodearu.txt", "18cc26bd42e00f12"},
      {"text/utf8bom-chardet-bom-utf-8.srt", "c475618686674035"},
      {"text/utf8bom-chardet-ude_4.txt", "7ff636b372512615"},
  };
  for (const auto& c : cases) {
    // HTOX gets the corpus file itself, with no NKF before it, so it has to recognise the code on
    // its own.
    const RunResult run = run_program({kit_program("HTOX"), "/C48", corpus_path(c.file)});
    ASSERT_EQ(run.status, 0) << c.file << ": " << run.err;
    // An EXPECT, so that one run names every file whose text has changed. A deliberate change to
    // HTOX's output needs new values in the table for the files it touches.
    EXPECT_EQ(checksum(run.out), c.checksum) << c.file;
  }
}

// Pages joined from others to `size` bytes, as one saved page is made of
// several: with the last 260 bytes zero, as saved pages are padded, and with
// 260 zero bytes before a tag halfway, as where a padded page was joined.
// HTOX on the page reads it as NKF reads it: its text equals HTOX's on NKF's
// Shift-JIS (the HTML recipe's two steps), and the padding changes nothing.
void expect_read_as_nkf_reads(const std::vector<std::string>& parts, const std::vector<std::size_t>& sizes) {
  dos::ScratchDirectory dir;
  const std::string zeros(260, '\0');
  for (const std::size_t size : sizes) {
    std::string joined;
    // Takes the parts in turn and starts again after the last, so two parts give 0, 1, 0, 1 until
    // the size is reached or passed.
    for (std::size_t i = 0; joined.size() < size; ++i) joined += parts[i % parts.size()];
    joined.resize(size);
    // Cut where a character starts, so that the page is valid UTF-8 throughout.
    while ((static_cast<unsigned char>(joined.back()) & 0xC0) == 0x80) joined.pop_back();
    // The loop above removes trailing continuation bytes, and this removes the byte before them.
    // For E6 9D B1 cut after 9D, the loop drops 9D and this drops E6. When the cut falls after an
    // ASCII character, the loop does nothing and that one character goes.
    joined.pop_back();
    const std::string unpadded = joined.substr(0, joined.size() - zeros.size());
    std::string padded_inside = unpadded;
    // The zeros go in just before the first tag at or after the middle. If there were none, find
    // would give npos and insert would throw. Both padded pages have the same length.
    padded_inside.insert(unpadded.find('<', unpadded.size() / 2), zeros);
    const auto htox = [&](const std::string& page) {
      write_file(dir / "PAGE.HTM", page);
      return run_program({kit_program("HTOX"), "/C48", dir / "PAGE.HTM"});
    };
    const RunResult plain = htox(unpadded);
    for (const std::string& page : {unpadded + zeros, padded_inside}) {
      const std::string name =
          std::to_string(size) + " bytes, padded " + (page == padded_inside ? "inside" : "at the end");
      const RunResult direct = htox(page);
      // Reads the PAGE.HTM that the call above has just written, so both runs see the same bytes.
      // This line must stay after the direct run.
      const RunResult after_nkf = htox_after_nkf(dir / "PAGE.HTM", dir, "/C48");
      ASSERT_EQ(direct.status, 0) << name << ": " << direct.err;
      ASSERT_EQ(after_nkf.status, 0) << name << ": " << after_nkf.err;
      // EXPECT_TRUE on the comparison keeps a failure short; EXPECT_EQ would print both texts, and
      // the pages run up to 2 MiB.
      EXPECT_TRUE(direct.out == after_nkf.out) << name << ": HTOX and NKF read the page differently";
      EXPECT_TRUE(direct.out == plain.out) << name << ": the padding changed the text";
      // Looks for three in a row, so that a single one in the text does not fail the test.
      EXPECT_EQ(direct.out.find("\x81\xAC\x81\xAC\x81\xAC"), std::string::npos) << name << ": geta";
    }
  }
}

TEST(Htox, SplicedCorpusPagesPaddedWithZerosReadAsNkfReadsThem) {
  KIT_TEST_NEEDS_CORPUS();
  std::vector<std::string> parts;
  for (const char* page : {"utf8-readability-yahoo-4.html", "utf8-readability-hukumusume.html",
                           "utf8-w3m-doc-jp-MANUAL.html", "utf8-sakura-HLP000089.html"})
    parts.push_back(read_file(corpus_path("html/") + page));
  // The sizes run from 102,400 bytes to 2 MiB; where the four pages together fall short of one,
  // they are repeated.
  expect_read_as_nkf_reads(parts, {100 << 10, 348 << 10, 1 << 20, 2 << 20});
}

// Mostly markup at first (two ASCII bytes read as one UTF-16 unit look like a
// CJK character), Japanese text further on.
TEST(Htox, MadePagesPaddedWithZerosReadAsNkfReadsThem) {
  std::string markup = "<html><head><title>\xE6\x99\x82\xE5\x88\xBB\xE8\xA1\xA8</title></head><body>\n";
  // The markup comes to 98,940 bytes: 50 for the head, then 2,000 rows of 46 bytes and their
  // number. The smallest page below, 102,400 bytes, therefore reaches the Japanese paragraphs only
  // in its last 3,460, and the padding takes 260 of those. Changing the row count or the row's
  // text moves that point.
  for (int i = 0; i < 2000; ++i)
    markup += "<div class=\"row\"><a href=\"/line/" + std::to_string(i) + "\">x</a></div>\n";
  const std::string text =
      "<p>\xE6\x9D\xB1\xE4\xBA\xAC\xE9\xA7\x85\xE3\x81\x8B\xE3\x82\x89 9:00 "
      "\xE3\x81\xAE\xE3\x81\x9E\xE3\x81\xBF</p>\n";
  std::string body;
  // 400 paragraphs of 38 bytes make 15,200, so markup and body together are 114,140 bytes and the
  // larger pages alternate between the two several times.
  for (int i = 0; i < 400; ++i) body += text;
  expect_read_as_nkf_reads({markup, body}, {100 << 10, 340 << 10, 1 << 20, 2 << 20});
}

// A long <pre> log and deep nesting read to the page's end; a page nested past
// the bound fails with one line and no text, rather than ending 0 with its text cut.
TEST(Htox, DeepAndLongPagesReadWholeOrFail) {
  std::string log = "<title>Log</title><pre>";
  // The log grows to at least 11 MiB, all of it inside one element.
  for (int i = 0; log.size() < (11 << 20); ++i) log += "12:00:" + std::to_string(i) + " line of the log\n";
  log += "</pre><p>after the log</p>";
  std::string deep, too_deep;
  // 1,000 levels stay under the bound of 4,096. Only one of them is closed below, so the last
  // paragraph still lies 999 levels deep and must come through.
  for (int i = 0; i < 1000; ++i) deep += "<div>";
  deep += "deep</div><p>after the nesting</p>";
  // 5,000 levels pass the bound.
  for (int i = 0; i < 5000; ++i) too_deep += "<div>";
  too_deep += "deep";
  dos::ScratchDirectory dir;
  const struct {
    const char* name;
    // A reference, so the 11 MiB log is not copied; the strings are locals that outlive the table.
    const std::string& page;
    const char* ending;  // null: refused
  } cases[] = {
      {"long log", log, "\r\nafter the log\r\n"},
      {"deep page", deep, "deep\r\n\r\nafter the nesting\r\n"},
      {"too deep a page", too_deep, nullptr},
  };
  for (const auto& c : cases) {
    write_file(dir / "PAGE.HTM", c.page);
    const RunResult run = run_program({kit_program("HTOX"), "/C48", dir / "PAGE.HTM"});
    if (c.ending == nullptr) {
      EXPECT_EQ(run.status, 1) << c.name;
      // The whole error text is compared, number included, so a change to the bound in HTOX must
      // be made here too.
      EXPECT_EQ(run.err, "HTOX: the page nests its elements deeper than 4096 levels\n") << c.name;
      EXPECT_EQ(run.out, "") << c.name;
      // The rest of the loop needs an ending, and a std::string must not be built from a null
      // pointer.
      continue;
    }
    EXPECT_EQ(run.status, 0) << c.name << ": " << run.err;
    const std::string ending = c.ending;
    // Without this, a text shorter than the ending would make the subtraction below wrap round and
    // substr throw.
    ASSERT_GE(run.out.size(), ending.size()) << c.name;
    EXPECT_EQ(run.out.substr(run.out.size() - ending.size()), ending) << c.name;
  }
}

TEST(Htox, WrongCommandLinesAndMissingFiles) {
  // In turn: nothing at all, an option without a file, two files, a width of 1, and a width that
  // is no number. The first is spelled out in full because the list's element type is deduced from
  // it; bare braces give none.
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
  // One line break in all: the message is a single line, and its wording after the program's name
  // is left free.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
  EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace conv_test
