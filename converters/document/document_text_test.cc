// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/document/document_text.h"

#include <string>

#include <gtest/gtest.h>

#include "converters/document/document_layout.h"
#include "converters/document/epub_text.h"
#include "converters/document/xml_tree.h"
#include "converters/testing/document_fixtures.h"
#include "converters/testing/nested_markup.h"

namespace conv {
namespace {

namespace fx = conv_fixtures;
using conv_fixtures::nested;

// The text DOCTOX writes for the file, unwrapped, with "\n" for CR LF.
std::string text_of(const std::string& file) {
  // A failure comes back as text too, marked "refused: " when reading failed and "failed: " when
  // the layout did, so a table of cases can compare one string and a mismatch shows the reason.
  DocumentText document;
  std::string text, error;
  if (!read_document(file, &document, &error)) return "refused: " + error;
  if (!document_to_text(document, "FILE.DOC", 0, &text, &error)) return "failed: " + error;
  std::string lines;
  // Only a CR right before an LF is dropped. A lone CR stays in the result and would show up as a
  // mismatch.
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lines += text[i];
  return lines;
}

// One paragraph of one run. The text goes into the XML as it stands, so a caller must escape
// markup characters itself; `properties` is a whole w:pPr element, placed ahead of the run because
// BodyWriter reads it before the paragraph's first content.
std::string w_p(const std::string& text, const std::string& properties = "") {
  return "<w:p>" + properties + "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}

// Each file goes through both read_document and document_to_text, so the expected strings pin the
// HTML the reader makes together with the way it is laid out.
TEST(ReadDocument, Docx) {
  // BodyWriter only asks whether w:pPr has a w:numPr child, so the level and the number given here
  // do not affect the result.
  const std::string list = "<w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>";
  const struct {
    const char* name;
    std::string file;
    // The expected text is CP932, not UTF-8, so the Japanese case spells it in bytes: the two
    // characters of its title are the four bytes 97 B7 92 F6.
    const char* text;
  } cases[] = {
      {"paragraphs under the core title",
       fx::make_docx("Trip  plan", w_p("Day one:  the   station.") + w_p("Day two.")),
       "Title:  Trip plan\n\nDay one: the station.\n\nDay two.\n"},
      {"runs, tabs and breaks",
       fx::make_docx("T",
                     "<w:p><w:r><w:t>Ki</w:t></w:r><w:r><w:t>ckoff</w:t><w:tab/><w:t>at 9</w:t><w:br/>"
                     "<w:t>sharp</w:t></w:r></w:p>"),
       "Title:  T\n\nKickoff at 9\nsharp\n"},
      {"list paragraphs become items",
       fx::make_docx("T", w_p("Pack:") + w_p("socks", list) + w_p("map", list) + w_p("Done.")),
       "Title:  T\n\nPack:\n\n- socks\n- map\n\nDone.\n"},
      {"a table's cells share their row's line",
       fx::make_docx("T", "<w:tbl><w:tr><w:tc>" + w_p("Tokyo") + "</w:tc><w:tc>" + w_p("9:00") +
                              "</w:tc></w:tr><w:tr><w:tc>" + w_p("Osaka") + "</w:tc><w:tc>" + w_p("11:30") +
                              "</w:tc></w:tr></w:tbl>"),
       "Title:  T\n\nTokyo  9:00\nOsaka  11:30\n"},
      {"deleted text and drawing fallbacks are left out",
       fx::make_docx("T",
                     "<w:p><w:r><w:t>kept</w:t></w:r><w:del><w:r><w:delText>gone</w:delText></w:r></w:del>"
                     "<mc:AlternateContent><mc:Choice><w:r><w:t> once</w:t></w:r></mc:Choice>"
                     "<mc:Fallback><w:r><w:t> twice</w:t></w:r></mc:Fallback></mc:AlternateContent></w:p>"),
       "Title:  T\n\nkept once\n"},
      {"no core title: the file's name", fx::make_docx("", w_p("x")), "Title:  FILE.DOC\n\nx\n"},
      {"Japanese text and title", fx::make_docx("旅程", w_p("東京駅")),
       "Title:  \x97\xb7\x92\xf6\n\n\x93\x8c\x8b\x9e\x89\x77\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(text_of(c.file), c.text) << c.name;
}

// The ODT cases mirror the DOCX ones: the same layout is expected from other markup, with spaces,
// tabs and line breaks as elements inside the paragraph.
TEST(ReadDocument, Odt) {
  const struct {
    const char* name;
    std::string file;
    const char* text;
  } cases[] = {
      {"headings and paragraphs",
       fx::make_odt("Minutes",
                    "<text:h>Agenda</text:h><text:p>Budget <text:span>and</text:span> staff.</text:p>"),
       "Title:  Minutes\n\nAgenda\n\nBudget and staff.\n"},
      {"lists, spaces, tabs and line breaks",
       fx::make_odt(
           "T",
           "<text:list><text:list-item><text:p>one</text:p></text:list-item><text:list-item>"
           "<text:p>two<text:s/>a<text:tab/>b<text:line-break/>c</text:p></text:list-item></text:list>"),
       "Title:  T\n\n- one\n- two a b\nc\n"},
      {"tables",
       fx::make_odt(
           "T",
           "<table:table><table:table-row><table:table-cell><text:p>A</text:p></table:table-cell>"
           "<table:table-cell><text:p>B</text:p></table:table-cell></table:table-row></table:table>"),
       "Title:  T\n\nA  B\n"},
      {"notes and annotations stay out of the sentence",
       fx::make_odt("T",
                    "<text:p>Word<text:note><text:note-citation>1</text:note-citation><text:note-body>"
                    "<text:p>note</text:p></text:note-body></text:note> end<office:annotation><text:p>why"
                    "</text:p></office:annotation>.</text:p>"),
       "Title:  T\n\nWord end.\n"},
      {"no meta title: the file's name", fx::make_odt("", "<text:p>x</text:p>"), "Title:  FILE.DOC\n\nx\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(text_of(c.file), c.text) << c.name;
}

TEST(ReadDocument, EpubChaptersInSpineOrder) {
  // The second href is percent-encoded while its archive member has a plain space in its name, so
  // the chapter is found only if the href is decoded.
  const std::vector<fx::Chapter> chapters = {
      {"c1", "text/one.xhtml", "OEBPS/text/one.xhtml", fx::chapter_page("One", "First &amp; foremost.")},
      {"c2", "text/two%20b.xhtml", "OEBPS/text/two b.xhtml", fx::chapter_page("Two", "Second.")},
      {"notes", "notes.xhtml", "OEBPS/notes.xhtml", fx::chapter_page("Notes", "Aside.")},
  };
  // The spine's order differs from the manifest's, and the text must follow the spine: Two before
  // One. The chapter entered as "notes!" must not come in the text at all.
  EXPECT_EQ(text_of(fx::make_epub("The Book", chapters, {"c2", "notes!", "c1"})),
            "Title:  The Book\n\nTwo\n\nSecond.\n\nOne\n\nFirst & foremost.\n");
}

TEST(ReadDocument, Pdf) {
  // The first argument is written as a PDF string object: (…) for a literal string, <…> for one in
  // hex digits. Two pages come out with an empty line between them, while lines of one page stay
  // together.
  EXPECT_EQ(text_of(fx::make_pdf("(Timetable)", {{"Tokyo 9:00", "Osaka 11:30"}, {"Back at six."}})),
            "Title:  Timetable\n\nTokyo 9:00\nOsaka 11:30\n\nBack at six.\n");
  // A title in UTF-16 with its byte-order mark, as PDF writers store non-ASCII text.
  EXPECT_EQ(text_of(fx::make_pdf("<FEFF65C5 7A0B>", {{"x"}})), "Title:  \x97\xb7\x92\xf6\n\nx\n");
  // Without a title in the file the fallback that text_of passes is used.
  EXPECT_EQ(text_of(fx::make_pdf("", {{"x"}})), "Title:  FILE.DOC\n\nx\n");
}

// Where the data of a member begins: after its local header, name and extra field.
std::size_t member_data(const std::string& zip, const std::string& name) {
  // Zip headers store their numbers with the low byte first. The casts to unsigned char keep a
  // byte of 0x80 or more from being sign-extended into the result.
  auto u16 = [&](std::size_t at) {
    return static_cast<unsigned char>(zip[at]) | static_cast<unsigned char>(zip[at + 1]) << 8;
  };
  // Goes from one local header signature to the next. Should the same four bytes turn up inside a
  // member's data, the name comparison below passes over them unless the name follows as well.
  for (std::size_t at = zip.find("PK\3\4"); at != std::string::npos; at = zip.find("PK\3\4", at + 4)) {
    const std::size_t name_length = u16(at + 26), extra_length = u16(at + 28);
    // A local header is 30 bytes long, with the name's length at offset 26 and the extra field's
    // at 28. A header at 0 with a 17-byte name and no extra field has its data at 47.
    if (zip.compare(at + 30, name_length, name) == 0) return at + 30 + name_length + extra_length;
  }
  return std::string::npos;
}

TEST(ReadDocument, RefusesWhatIsNoReadableDocument) {
  // The text is long enough for the byte changed below to lie within the member's data.
  const std::string docx = fx::make_docx("T", w_p("some text to make the member longer than a few bytes"));
  std::string damaged = docx;
  // XOR with a value other than zero is sure to change the byte. The headers stay as they were, so
  // the archive still opens and the refusal must come from reading the member, whose name the
  // message then starts with.
  damaged[member_data(damaged, "word/document.xml") + 5] ^= 0x5A;
  // This chapter is sound. It serves the case whose spine also names c9, so that the missing
  // manifest item is the only thing to refuse.
  const std::vector<fx::Chapter> one = {{"c1", "one.xhtml", "OEBPS/one.xhtml", fx::chapter_page("One", "x")}};
  const struct {
    const char* name;
    std::string file;
    // A part of the message, enough to tell which check refused the file.
    const char* error;
  } cases[] = {
      {"plain text", "just a memo", "not a PDF, DOCX, ODT or EPUB file"},
      {"a zip of other things", fx::make_zip({{"a.txt", "hello"}}),
       "zip archive, not a PDF, DOCX, ODT or EPUB file"},
      {"a zip cut short", docx.substr(0, docx.size() / 2), "damaged zip archive"},
      {"a damaged member", damaged, "word/document.xml: "},
      {"a main part that is no XML",
       fx::make_zip({{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", "<w:document"}}),
       "word/document.xml: not well-formed XML"},
      {"an ODT without content", fx::make_zip({{"mimetype", "application/vnd.oasis.opendocument.text"}}),
       "content.xml is missing from the archive"},
      {"an EPUB whose spine names no manifest item", fx::make_epub("B", one, {"c1", "c9"}),
       "OEBPS/content.opf: the spine names c9, which the manifest lacks"},
      {"an EPUB whose chapter is missing",
       fx::make_epub("B", {{"c1", "one.xhtml", "OEBPS/elsewhere.xhtml", "x"}}, {"c1"}),
       "OEBPS/one.xhtml is missing from the archive"},
      {"an EPUB chapter outside the book",
       fx::make_epub("B", {{"c1", "../../x.xhtml", "x.xhtml", "x"}}, {"c1"}), "lies outside the book"},
      {"a PDF cut to its header", "%PDF-1.4\n", "damaged PDF file"},
  };
  // Two checks for each case: the file was refused by read_document rather than by the layout, and
  // for the expected reason, which may stand anywhere in the message.
  for (const auto& c : cases) {
    const std::string result = text_of(c.file);
    EXPECT_EQ(result.rfind("refused: ", 0), 0u) << c.name << ": " << result;
    EXPECT_NE(result.find(c.error), std::string::npos) << c.name << ": " << result;
  }
}

// What follows a deep nesting or a long run of text is read, where libxml2 used
// to stop at 256 levels or 10 MB and the rest of the document was lost; a part
// nested past the kit's bound is refused rather than read in part.
TEST(ReadDocument, DeepAndLongPartsReadWhole) {
  // 11 << 20 is 11,534,336 characters, past the 10 MB mark. The 300 levels below are likewise past
  // 256.
  const std::string long_run(11 << 20, 'a');
  const std::string deep_page = "<html><body>" + nested("<div>", "</div>", 300, "deep") + "</body></html>";
  const std::vector<fx::Chapter> chapters = {
      {"c1", "one.xhtml", "OEBPS/one.xhtml", fx::chapter_page("One", "<pre>" + long_run + "</pre>")},
      {"c2", "two.xhtml", "OEBPS/two.xhtml", deep_page},
      {"c3", "three.xhtml", "OEBPS/three.xhtml", fx::chapter_page("Three", "after")},
  };
  // BodyWriter has no rule for w:customXml and reads on through it, so these wrappers add depth
  // without adding text.
  const std::string w = "<w:customXml w:element=\"x\">", end_w = "</w:customXml>";
  // In a DOCX, w:document, w:body, w:p, w:r and w:t take five levels of their own. With
  // kMaxXmlDepth - 5 wrappers the innermost element is just at the bound, 4091 + 5 = 4096; with
  // kMaxXmlDepth wrappers it is past it.
  const struct {
    const char* name;
    std::string file;
    std::string ending;  // of the text; a refusal starts with "refused: "
  } cases[] = {
      {"11 MB in one run of a paragraph", fx::make_docx("T", w_p(long_run) + w_p("after")),
       "aaaa\n\nafter\n"},
      {"300 levels of a paragraph", fx::make_docx("T", nested(w, end_w, 300, w_p("deep")) + w_p("after")),
       "deep\n\nafter\n"},
      {"nested to the bound",
       fx::make_docx("T", nested(w, end_w, kMaxXmlDepth - 5, w_p("deep")) + w_p("after")), "deep\n\nafter\n"},
      {"an EPUB of a long and a deep chapter", fx::make_epub("B", chapters, {"c1", "c2", "c3"}),
       "deep\n\nThree\n\nafter\n"},
      {"an ODT nested to the bound",
       fx::make_odt("T", nested("<text:span>", "</text:span>", kMaxXmlDepth - 5, "<text:p>deep</text:p>") +
                             "<text:p>after</text:p>"),
       "deep\n\nafter\n"},
      {"an ODT nested past the bound",
       fx::make_odt("T", nested("<text:span>", "</text:span>", kMaxXmlDepth, "x")),
       "refused: content.xml: nests its elements deeper than 4096 levels"},
      {"nested past the bound",
       fx::make_docx("T", nested(w, end_w, kMaxXmlDepth, w_p("deep")) + w_p("after")),
       "refused: word/document.xml: nests its elements deeper than 4096 levels"},
  };
  for (const auto& c : cases) {
    const std::string text = text_of(c.file);
    // Keeps the subtraction in the substr below from wrapping round when the text is shorter than
    // its ending. Being an ASSERT, it also ends the whole test, so later cases do not run.
    ASSERT_GE(text.size(), c.ending.size()) << c.name << ": " << text;
    // A refusal is compared whole. A text that was read may be over 11 MB, so only its end is
    // compared, which is also where anything lost after the deep or long part would be missed.
    if (c.ending.rfind("refused: ", 0) == 0) {
      EXPECT_EQ(text, c.ending) << c.name;
    } else {
      EXPECT_EQ(text.substr(text.size() - c.ending.size()), c.ending) << c.name;
    }
  }
}

// A chapter the spine names again and again is inflated and laid out once, and
// comes in the text each time.
TEST(ReadDocument, RepeatedChapterIsReadOnce) {
  const std::vector<fx::Chapter> chapters = {
      {"c1", "one.xhtml", "OEBPS/one.xhtml", fx::chapter_page("One", "Again.")},
      {"c2", "two.xhtml", "OEBPS/two.xhtml", fx::chapter_page("Two", "Between.")},
  };
  // Four spine entries name two chapters.
  const std::string book = fx::make_epub("B", chapters, {"c1", "c2", "c1", "c1"});
  DocumentText document;
  std::string error;
  ASSERT_TRUE(read_document(book, &document, &error)) << error;
  // The repeats must show in reading_order alone: c1 is page 0 and c2 page 1, so the spine c1, c2,
  // c1, c1 reads 0, 1, 0, 0.
  EXPECT_EQ(document.pages.size(), 2u);
  EXPECT_EQ(document.reading_order, (std::vector<std::size_t>{0, 1, 0, 0}));
  EXPECT_EQ(text_of(book),
            "Title:  B\n\nOne\n\nAgain.\n\nTwo\n\nBetween.\n\nOne\n\nAgain.\n\nOne\n\nAgain.\n");
}

// The text a document gives is bounded, whatever its file's size: what its
// members inflate to, the chapters as often as the spine names them, a PDF's
// pages. Small limits stand in for the true one here.
TEST(ReadDocument, TextPastTheLimitIsRefused) {
  // The limits below are worked out from this page's size, so they hold whatever markup
  // chapter_page puts around the 1000 letters.
  const std::string page = fx::chapter_page("One", std::string(1000, 'a'));
  const std::vector<fx::Chapter> one = {{"c1", "one.xhtml", "OEBPS/one.xhtml", page}};
  const std::string twice = fx::make_epub("B", one, {"c1", "c1"});
  // The 5000 letters alone would just fit a limit of 5000; the markup around them takes the part
  // past it, since the whole inflated member counts.
  const std::string docx = fx::make_docx("T", w_p(std::string(5000, 'b')));
  // Two pages of 100 letters each: under the limit of 150 the first fits and the second goes past
  // it, while 1000 holds both.
  const std::string pdf = fx::make_pdf("(T)", {{std::string(100, 'c')}, {std::string(100, 'd')}});
  const struct {
    const char* name;
    // A reference to one of the strings above, which must outlive the table.
    const std::string& file;
    // Twice the page's size leaves nothing for the package's other members, hence the 2000 bytes
    // added in the case that must be read. One byte less than twice the size is too little for the
    // repeated chapter, and one less than the size is too little for the chapter itself.
    std::size_t limit;
    const char* error;  // null: read
  } cases[] = {
      {"a chapter twice within the limit", twice, 2 * page.size() + 2000, nullptr},
      {"a chapter twice past the limit", twice, 2 * page.size() - 1,
       "OEBPS/content.opf: the spine's chapters come to more than"},
      {"a book whose members inflate past the limit", twice, page.size() - 1,
       "OEBPS/one.xhtml inflates to more than"},
      {"a DOCX within the limit", docx, 10000, nullptr},
      {"a DOCX past the limit", docx, 5000, "word/document.xml inflates to more than 5000 bytes of text"},
      {"a PDF within the limit", pdf, 1000, nullptr},
      {"a PDF past the limit", pdf, 150, "more than 150 bytes of text, the most one document may hold"},
  };
  for (const auto& c : cases) {
    DocumentText document;
    std::string error;
    const bool read = read_document(c.file, &document, &error, c.limit);
    EXPECT_EQ(read, c.error == nullptr) << c.name << ": " << error;
    if (c.error != nullptr) {
      // Only the start is compared, as some messages go on with a limit that depends on the page's
      // size.
      EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.name << ": " << error;
    }
  }
  // The true limit is a whole number of MiB and is given in that unit, unlike the small limits
  // above, which come out in bytes.
  EXPECT_EQ(too_much_text(kMaxDocumentTextBytes),
            "more than 256 MiB of text, the most one document may hold");
}

// The href is taken relative to the folder of the package file, loses its fragment, has its
// percent escapes decoded and its "." and ".." steps resolved: "./a/../b%20c.xhtml" beside
// OEBPS/content.opf becomes "OEBPS/b c.xhtml".
TEST(EpubMemberName, ResolvesAgainstThePackageFolder) {
  const struct {
    const char* package;
    const char* href;
    // Empty when the href climbs out of the archive: "../ch1.xhtml" is fine from
    // OEBPS/content.opf, but from content.opf at the top there is no folder left to leave.
    const char* member;
  } cases[] = {
      {"OEBPS/content.opf", "ch1.xhtml", "OEBPS/ch1.xhtml"},
      {"OEBPS/content.opf", "text/ch1.xhtml#part2", "OEBPS/text/ch1.xhtml"},
      {"OEBPS/content.opf", "../ch1.xhtml", "ch1.xhtml"},
      {"OEBPS/content.opf", "./a/../b%20c.xhtml", "OEBPS/b c.xhtml"},
      {"content.opf", "ch1.xhtml", "ch1.xhtml"},
      {"content.opf", "../ch1.xhtml", ""},
      {"OEBPS/content.opf", "%E7%AB%A0.xhtml", "OEBPS/\xE7\xAB\xA0.xhtml"},
  };
  for (const auto& c : cases) EXPECT_EQ(epub_member_name(c.package, c.href), c.member) << c.href;
}

}  // namespace
}  // namespace conv
