// DOCTOX on documents the test makes, as the document recipes run it: the text
// for DOCPAK /8 on standard output, the document's title on its first line.
#include <algorithm>
#include <string>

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

TEST(Doctox, CommandLines) {
  dos::ScratchDirectory dir;
  write_file(dir / "A.PDF", fx::make_pdf("(A)", {{"x"}}));
  // In order: no arguments, an option without a file, two files, and a width of 1, which is
  // refused like a malformed line although the file is valid.
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{}, {"/C48"}, {dir / "A.PDF", dir / "A.PDF"}, {"/C1", dir / "A.PDF"}}) {
    std::vector<std::string> argv = {kit_program("DOCTOX")};
    argv.insert(argv.end(), words.begin(), words.end());
    const RunResult run = run_program(argv);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "usage: DOCTOX [/Cnn] FILE\n");
  }
  // The option may be left out. The text is a single letter, so this shows that the line is
  // accepted, not which width applies.
  const RunResult unwrapped = run_program({kit_program("DOCTOX"), dir / "A.PDF"});
  EXPECT_EQ(unwrapped.status, 0) << unwrapped.err;
  EXPECT_EQ(unwrapped.out, "Title:  A\r\n\r\nx\r\n");
  const RunResult missing = run_program({kit_program("DOCTOX"), dir / "NONE.PDF"});
  EXPECT_EQ(missing.status, 1);
  // Checks just the program's prefix, leaving the wording for a missing file open.
  EXPECT_EQ(missing.err.rfind("DOCTOX: ", 0), 0u);
}

}  // namespace
}  // namespace conv_test
