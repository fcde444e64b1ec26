// SPDX-License-Identifier: GPL-3.0-or-later
// DOCTOX on documents the test makes, as the document recipes run it: the text
// for DOCPAK /8 on standard output, the document's title on its first line.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/converters/converter_support.h"
#include "converters/testing/document_fixtures.h"

namespace conv_test {
namespace {

namespace fx = conv_fixtures;

// Writes the document into the caller's directory and runs DOCTOX on its full path, which is also
// how error messages name it.
RunResult doctox(const dos::ScratchDirectory& dir, const std::string& name, const std::string& file,
                 const std::string& option = "/C48") {
  write_file(dir / name, file);
  return run_program({kit_program("DOCTOX"), option, dir / name});
}

// Long enough to need one break at 48 columns: the line up to "reaches" has 47 characters, and a
// blank and "Osaka" would bring it to 53.
const std::string kLong =
    "The night train leaves Tokyo at ten and reaches Osaka before dawn, with a sleeper car.";

TEST(Doctox, GoldenTextAt48Columns) {
  const std::vector<fx::Chapter> chapters = {
      {"a", "a.xhtml", "OEBPS/a.xhtml", fx::chapter_page("Departure", kLong)},
      {"b", "b.xhtml", "OEBPS/b.xhtml", fx::chapter_page("Arrival", "Breakfast at the station.")}};
  const struct {
    const char* name;
    std::string file;
    const char* text;
  } cases[] = {
      {"TRIP.DOCX", fx::make_docx("Night train", "<w:p><w:r><w:t>" + kLong + "</w:t></w:r></w:p>"),
       "Title:  Night train\r\n\r\n"
       "The night train leaves Tokyo at ten and reaches\r\n"
       "Osaka before dawn, with a sleeper car.\r\n"},
      {"TRIP.ODT", fx::make_odt("Night train", "<text:h>Plan</text:h><text:p>" + kLong + "</text:p>"),
       "Title:  Night train\r\n\r\nPlan\r\n\r\n"
       "The night train leaves Tokyo at ten and reaches\r\n"
       "Osaka before dawn, with a sleeper car.\r\n"},
      {"TRIP.EPUB", fx::make_epub("Night train", chapters, {"a", "b"}),
       "Title:  Night train\r\n\r\nDeparture\r\n\r\n"
       "The night train leaves Tokyo at ten and reaches\r\n"
       "Osaka before dawn, with a sleeper car.\r\n\r\n"
       "Arrival\r\n\r\nBreakfast at the station.\r\n"},
      {"TRIP.PDF", fx::make_pdf("(Night train)", {{kLong}}),
       "Title:  Night train\r\n\r\n"
       "The night train leaves Tokyo at ten and reaches\r\n"
       "Osaka before dawn, with a sleeper car.\r\n"},
  };
  for (const auto& c : cases) {
    // A new directory for each case, so no document or result is left over from the one before.
    dos::ScratchDirectory dir;
    const RunResult run = doctox(dir, c.name, c.file);
    EXPECT_EQ(run.status, 0) << c.name << ": " << run.err;
    EXPECT_EQ(run.err, "") << c.name;
    EXPECT_EQ(run.out, c.text) << c.name;
  }
}

// A document that names no title is titled by its file's name, in Shift-JIS
// although the name is UTF-8 on this host, cut to the 119 bytes DOCPAK takes.
TEST(Doctox, UntitledDocumentsTakeTheFilesName) {
  const struct {
    std::string name;
    // The Japanese name's six characters before .pdf take two bytes each in Shift-JIS, written
    // here as twelve escapes. The long name has 134 bytes, 130 letters and .pdf, so the cut at 119
    // also drops its extension.
    std::string title_line;
  } cases[] = {
      {"REPORT.PDF", "Title:  REPORT.PDF\r\n"},
      {"日本語のメモ.pdf", "Title:  \x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x81\x83\x82.pdf\r\n"},
      {std::string(130, 'a') + ".pdf", "Title:  " + std::string(119, 'a') + "\r\n"},
  };
  for (const auto& c : cases) {
    dos::ScratchDirectory dir;
    const RunResult run = doctox(dir, c.name, fx::make_pdf("", {{"x"}}));
    ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
    // Takes the output through its first newline. With no newline, find returns npos, adding 1
    // wraps to 0, and the empty string fails the comparison.
    EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1), c.title_line) << c.name;
  }
}

// A small book whose spine names one large chapter many times, and a small
// DOCX or ODT of many paragraphs: each member is inflated once and the text is laid
// out in full within the limit; past it, one line and no text.
TEST(Doctox, RepeatedSpineAndManyParagraphs) {
  const std::string line = "12:00 one line of the server log\n";  // 32 bytes
  const auto book = [&](std::size_t lines, int times) {
    std::string log;
    for (std::size_t i = 0; i < lines; ++i) log += line;
    const std::vector<fx::Chapter> chapter = {
        {"c1", "log.xhtml", "OEBPS/log.xhtml", "<html><body><pre>" + log + "</pre></body></html>"}};
    return fx::make_epub("Log", chapter, std::vector<std::string>(times, "c1"));
  };
  std::string paragraphs, odt_paragraphs;
  for (int i = 0; i < 300000; ++i) {
    paragraphs += "<w:p><w:r><w:t>x</w:t></w:r></w:p>";
    odt_paragraphs += "<text:p>x</text:p>";
  }
  const struct {
    const char* name;
    std::string file;
    std::size_t lines;  // of text after the title and its empty line; 0: refused
  } cases[] = {
      // 256 KiB named 40 times; 8 MiB named 40 times, 320 MiB.
      {"BOOK.EPUB", book(8192, 40), 40 * (8192 + 1) - 1},
      {"HUGE.EPUB", book(262144, 40), 0},
      {"MANY.DOCX", fx::make_docx("Many", paragraphs), 2 * 300000 - 1},
      {"MANY.ODT", fx::make_odt("Many", odt_paragraphs), 2 * 300000 - 1},
  };
  for (const auto& c : cases) {
    dos::ScratchDirectory dir;
    const RunResult run = doctox(dir, c.name, c.file);
    if (c.lines == 0) {
      EXPECT_EQ(run.status, 1) << c.name;
      EXPECT_EQ(run.out, "") << c.name;
      EXPECT_EQ(run.err, "DOCTOX: " + (dir / c.name) +
                             ": OEBPS/content.opf: the spine's chapters come to more than 256 MiB of text, "
                             "the most one document may hold\n")
          << c.name;
      continue;
    }
    ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
    EXPECT_EQ(static_cast<std::size_t>(std::count(run.out.begin(), run.out.end(), '\n')), 2 + c.lines)
        << c.name;
  }
}

TEST(Doctox, BrokenInputIsRefusedWithOneLineAndNoText) {
  // A valid document to cut from: a zip archive ends with a directory record of at least 22 bytes,
  // so dropping the last 30 destroys it. The start still looks like a zip, hence "damaged" and not
  // the message for an unknown format.
  const std::string docx = fx::make_docx("T", "<w:p/>");
  const struct {
    const char* name;
    std::string file;
    const char* message;
  } cases[] = {
      {"MEMO.PDF", "plain text", "not a PDF, DOCX, ODT or EPUB file"},
      {"CUT.DOCX", docx.substr(0, docx.size() - 30), "damaged zip archive"},
      {"EMPTY.EPUB", "", "not a PDF, DOCX, ODT or EPUB file"},
      {"BROKEN.PDF", "%PDF-1.7\n1 0 obj\n<<", "damaged PDF file"},
  };
  for (const auto& c : cases) {
    dos::ScratchDirectory dir;
    const RunResult run = doctox(dir, c.name, c.file);
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_EQ(run.out, "") << c.name;
    const std::string start = "DOCTOX: " + (dir / c.name) + ": " + c.message;
    // Compares just the start, so the program may add detail after the message; the count below
    // still holds it to a single line.
    EXPECT_EQ(run.err.rfind(start, 0), 0u) << c.name << ": " << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.name << ": " << run.err;
  }
}

// A PDF none of whose pages holds text would give an add-in of its title
// alone: DOCTOX refuses it, or with /P draws its pages, one band of a viewer
// page each (US Letter: 5 x 7 tiles, 400 x 560), and writes no text.
TEST(Doctox, APdfWithoutTextIsRefusedOrDrawn) {
  dos::ScratchDirectory dir;
  const std::string shape = "0 0 0 rg 100 150 412 500 re f\n";
  write_file(dir / "SCAN.PDF", fx::make_pdf_of_streams("(Scan)", {shape, "\n", shape}));
  const RunResult refused = run_program({kit_program("DOCTOX"), "/C48", dir / "SCAN.PDF"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_NE(refused.err.find("no page holds text"), std::string::npos) << refused.err;

  const RunResult drawn =
      run_program({kit_program("DOCTOX"), "/C48", "/P", dir / "PAGES.BMP", dir / "SCAN.PDF"});
  EXPECT_EQ(drawn.status, 0) << drawn.err;
  EXPECT_EQ(drawn.out, "");
  const std::string bmp = read_file(dir / "PAGES.BMP");
  ASSERT_GT(bmp.size(), 54u);
  const auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bmp[at]) |
                                      static_cast<unsigned char>(bmp[at + 1]) << 8 |
                                      static_cast<unsigned char>(bmp[at + 2]) << 16);
  };
  EXPECT_EQ(u32(18), 400u);
  EXPECT_EQ(u32(22), 3u * 560u);

  // A PDF with text is text, /P or not; its pages are not drawn.
  write_file(dir / "TEXT.PDF", fx::make_pdf("(T)", {{"words"}}));
  const RunResult text = run_program({kit_program("DOCTOX"), "/P", dir / "T.BMP", dir / "TEXT.PDF"});
  EXPECT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.out, "Title:  T\r\n\r\nwords\r\n");
  EXPECT_FALSE(exists(dir / "T.BMP"));
}

// With /M the file is a Markdown text, in any code NKF reads: laid out
// without its marks, titled by its first heading, in Shift-JIS with the
// readings of what Shift-JIS lacks.
TEST(Doctox, MarkdownInAnyCode) {
  dos::ScratchDirectory dir;
  // # 京都旅行の計画 / **café** and [the map](https://m.example) / © 5 €
  const std::string utf8 =
      "# \xE4\xBA\xAC\xE9\x83\xBD\xE6\x97\x85\xE8\xA1\x8C\n\n"
      "**caf\xC3\xA9** and [the map](https://m.example)\n\n- \xC2\xA9 5 \xE2\x82\xAC\n";
  const std::string sjis_text =
      "Title:  \x8B\x9E\x93\x73\x97\xB7\x8D\x73\r\n\r\n\x8B\x9E\x93\x73\x97\xB7\x8D\x73\r\n\r\n"
      "cafe and the map (https://m.example)\r\n\r\n- (c) 5 EUR\r\n";
  // The same text in EUC-JP: é and € have no EUC-JP form and are left out of it.
  const std::string euc =
      "# \xB5\xFE\xC5\xD4\xCE\xB9\xB9\xD4\n\n**cafe** and [the map](https://m.example)\n\n- (c) 5 EUR\n";
  const struct {
    const char* name;
    std::string markdown;
  } cases[] = {{"UTF-8", utf8}, {"UTF-8 with its mark", "\xEF\xBB\xBF" + utf8}, {"EUC-JP", euc}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(dir / "PLAN.MD", c.markdown);
    const RunResult run = run_program({kit_program("DOCTOX"), "/C48", "/M", dir / "PLAN.MD"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, sjis_text);
  }
  // Without a heading the file's name is the title.
  write_file(dir / "NOTE.MD", std::string("just *a* note\n"));
  const RunResult untitled = run_program({kit_program("DOCTOX"), "/m", dir / "NOTE.MD"});
  ASSERT_EQ(untitled.status, 0) << untitled.err;
  EXPECT_EQ(untitled.out, "Title:  NOTE.MD\r\n\r\njust a note\r\n");
}

TEST(Doctox, CommandLines) {
  dos::ScratchDirectory dir;
  write_file(dir / "A.PDF", fx::make_pdf("(A)", {{"x"}}));
  for (const std::vector<std::string>& words : {std::vector<std::string>{},
                                                {"/C48"},
                                                {dir / "A.PDF", dir / "A.PDF"},
                                                {"/C1", dir / "A.PDF"},
                                                {dir / "A.PDF", "/P"},
                                                {"/P", "X.BMP", "/p", "Y.BMP", dir / "A.PDF"}}) {
    std::vector<std::string> argv = {kit_program("DOCTOX")};
    argv.insert(argv.end(), words.begin(), words.end());
    const RunResult run = run_program(argv);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "usage: DOCTOX [/Cnn] [/M] [/P PAGES.BMP] FILE\n");
  }
  const RunResult unwrapped = run_program({kit_program("DOCTOX"), dir / "A.PDF"});
  EXPECT_EQ(unwrapped.status, 0) << unwrapped.err;
  EXPECT_EQ(unwrapped.out, "Title:  A\r\n\r\nx\r\n");
  const RunResult missing = run_program({kit_program("DOCTOX"), dir / "NONE.PDF"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err.rfind("DOCTOX: ", 0), 0u);
}

}  // namespace
}  // namespace conv_test
