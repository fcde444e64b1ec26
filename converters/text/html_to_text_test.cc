// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/text/html_to_text.h"

#include <gtest/gtest.h>

#include "converters/testing/nested_markup.h"

namespace conv {
namespace {

using conv_fixtures::nested;

std::string text_of(const std::string& html, std::size_t columns = 0) {
  std::string out, error;
  EXPECT_TRUE(html_to_text(html, columns, &out, &error)) << error;
  return out;
}

// The page read from a source in pieces of piece_size bytes.
std::string text_in_pieces(const std::string& html, std::size_t piece_size, std::size_t columns = 0) {
  MemoryText source(html);
  std::string out, error;
  const TextSink sink = append_to(&out);
  EXPECT_TRUE(html_to_text(source, columns, sink, &error, piece_size)) << error;
  return out;
}

TEST(HtmlToText, Cases) {
  const struct {
    const char* name;
    std::string html;
    std::size_t columns;
    std::string text;
  } cases[] = {
      {"title and paragraph", "<title> A\n title </title><p>Hello \n  world</p>", 0,
       "Title:  A title\r\n\r\nHello world\r\n"},
      {"no title", "<p>x</p>", 0, "Title:  \r\n\r\nx\r\n"},
      // As NKF leaves them out before HTOX reads its text.
      {"characters that read as nothing make no paragraph",
       "<p>x</p><p>\xF0\x9F\x98\x80</p><p>\xEF\xBB\xBF</p><p>y\xE2\x80\x8B</p>", 0,
       "Title:  \r\n\r\nx\r\n\r\ny\r\n"},
      {"empty page", "", 0, "Title:  \r\n"},
      {"scripts and styles leave nothing",
       "<head><style>p{color:red}</style><script>var a = '<p>';</script></head>"
       "<body><script>document.write('x')</script><p>A</p></body>",
       0, "Title:  \r\n\r\nA\r\n"},
      {"entities", "<p>&amp;&lt;&gt;&quot;&nbsp;&nbsp;x&#x41;&#66;</p>", 0, "Title:  \r\n\r\n&<>\"  xAB\r\n"},
      {"line breaks and paragraphs", "<p>a<br>b<br><br>c</p><p>d</p><div>e</div>f", 0,
       "Title:  \r\n\r\na\r\nb\r\n\r\nc\r\n\r\nd\r\n\r\ne\r\nf\r\n"},
      {"pre keeps its lines", "<p>x</p><pre>  a  b\n\n\tc</pre>y", 0,
       "Title:  \r\n\r\nx\r\n\r\n  a  b\r\n\r\n        c\r\n\r\ny\r\n"},
      {"lists", "<ul><li>one<li>two<ul><li>deep</ul></ul><ol><li>a<li>b</ol>", 0,
       "Title:  \r\n\r\n- one\r\n- two\r\n  - deep\r\n\r\n1. a\r\n2. b\r\n"},
      {"table rows and cells", "<table><tr><th>h1<th>h2<tr><td>a<td>b</table>", 0,
       "Title:  \r\n\r\nh1  h2\r\na  b\r\n"},
      {"image text", "<p><img src=a.png alt=\"pic\"> and <img src=b.png></p>", 0,
       "Title:  \r\n\r\n[pic] and\r\n"},
      {"words wrap", "<p>aaaa bbbb cccc dddddddddddd</p>", 10,
       "Title:  \r\n\r\naaaa bbbb\r\ncccc ddddd\r\nddddddd\r\n"},
      // あいう in UTF-8 becomes Shift-JIS and wraps at 5 columns: two per line.
      {"two-byte characters are never split", "<p>\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86</p>", 5,
       "Title:  \r\n\r\n\x82\xA0\x82\xA2\r\n\x82\xA4\r\n"},
      // A page in Shift-JIS that claims another code: its bytes decide.
      {"declared charset is ignored", "<meta charset=euc-jp><title>\x82\xA0\x82\xA2</title>", 0,
       "Title:  \x82\xA0\x82\xA2\r\n"},
      {"character outside Shift-JIS with a reading", "<p>\xC3\xA9</p>", 0, "Title:  \r\n\r\ne\r\n"},
      {"character outside Shift-JIS without one", "<p>\xE1\x83\x90</p>", 0, "Title:  \r\n\r\n\x81\xAC\r\n"},
      {"zero bytes", std::string("<p>a\0\0b</p>", 11), 0, "Title:  \r\n\r\nab\r\n"},
      {"tag soup", "<P>one<P>two<TABLE><TR><TD>c</TABLE", 0, "Title:  \r\n\r\none\r\n\r\ntwo\r\n\r\nc\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text_of(c.html, c.columns), c.text) << c.name;
    for (const std::size_t piece_size : {1, 2, 3, 7})
      EXPECT_EQ(text_in_pieces(c.html, piece_size, c.columns), c.text)
          << c.name << ", pieces of " << piece_size;
  }
}

// Pages in codes NKF reads, in pieces: a character cut by a piece's end, a
// byte-order mark, half-width kana whose voiced mark comes in the next piece,
// and codes that only the whole text decides, all read as the whole page does.
TEST(HtmlToText, PiecesOfAPageReadAsTheWholePage) {
  const std::string kana = "\xB6\xDE\xCA\xDF";  // ｶﾞﾊﾟ in Shift-JIS
  std::string sjis_then_euc = "<title>x</title><p>";
  for (int i = 0; i < 300; ++i) sjis_then_euc += "abc ";
  sjis_then_euc += "\xA4\xA2\xA4\xA4</p>";  // あい in EUC-JP, after the first pieces
  const std::string pages[] = {
      "<p>" + kana + "</p><p>\x82\xA0" + kana + "</p>",
      "\xEF\xBB\xBF<p>\xE3\x81\x82\xE3\x81\x84</p>",
      std::string("\xFF\xFE<\0p\0>\0B0D0", 10),
      sjis_then_euc,
  };
  for (const std::string& page : pages) {
    const std::string whole = text_of(page);
    for (const std::size_t piece_size : {1, 2, 5, 64, 1000})
      EXPECT_EQ(text_in_pieces(page, piece_size), whole);
  }
  EXPECT_EQ(text_of(pages[0]), "Title:  \r\n\r\n\x83\x4B\x83\x70\r\n\r\n\x82\xA0\x83\x4B\x83\x70\r\n");
  EXPECT_NE(text_of(sjis_then_euc).find("\x82\xA0\x82\xA2"), std::string::npos);
}

// The parser reads the page as it goes. Wherever its reads end, the page reads
// as it does whole: a character cut there still reads as UTF-8 (not the rest of
// the page as Latin-1), an end tag cut there still ends its style or script
// (whose text would otherwise run on over the page), and what follows </html>
// is laid out too (libxml2's push parser leaves it out). The blanks in front
// move the reads' ends over every byte of the page.
TEST(HtmlToText, ReadsOfTheParserEndWhereThePageReadsAsWhole) {
  const std::string unit =
      "<p>\xE3\x81\x82\xE3\x81\x84</p><style>p{color:red}</STYLE><script>var a;</SCRIPT>\n";
  std::string expected = "Title:  \r\n";
  for (int i = 0; i < 300; ++i) expected += "\r\n\x82\xA0\x82\xA2\r\n";
  expected += "\r\n\x82\xA4\r\n";
  for (std::size_t shift = 0; shift < 80; shift += 3) {
    std::string page(shift, ' ');
    for (int i = 0; i < 300; ++i) page += unit;
    page += "</html><p>\xE3\x81\x86</p>";
    EXPECT_EQ(text_of(page), expected) << "shifted by " << shift;
  }
}

// Deep nesting and long runs of text, past which libxml2 used to stop and leave
// the rest of the page out, read whole; a page deeper than the kit's bound is
// refused rather than laid out in part.
TEST(HtmlToText, DeepAndLongPagesReadWhole) {
  std::string log;
  for (int i = 0; log.size() < (11 << 20); ++i) log += "12:00:" + std::to_string(i) + " line of the log\n";
  const struct {
    const char* name;
    std::string page;
    std::string last_lines;  // what the text ends with; empty: refused
  } cases[] = {
      {"300 levels of div", nested("<div>", "</div>", 300, "deep") + "<p>after</p>", "deep\r\n\r\nafter\r\n"},
      {"unclosed inline tags to the bound", nested("<font>", "", kMaxPageDepth - 3, "deep") + "<p>after",
       "deep\r\n\r\nafter\r\n"},
      {"a list in the deepest element",
       nested("<span>", "</span>", kMaxPageDepth - 4, "<ul><li>x</ul>") + "y", "- x\r\n\r\ny\r\n"},
      {"11 MB of preformatted log", "<pre>" + log + "</pre><p>after</p>", "line of the log\r\n\r\nafter\r\n"},
      {"11 MB in one paragraph", "<p>" + std::string(11 << 20, 'a') + "</p><p>after</p>",
       "aaaa\r\n\r\nafter\r\n"},
      {"one level past the bound", nested("<div>", "</div>", kMaxPageDepth - 1, "deep") + "<p>after</p>", ""},
  };
  for (const auto& c : cases) {
    std::string out, error;
    const bool read = html_to_text(c.page, 0, &out, &error);
    if (c.last_lines.empty()) {
      EXPECT_FALSE(read) << c.name;
      EXPECT_EQ(error, "the page nests its elements deeper than 4096 levels") << c.name;
      continue;
    }
    ASSERT_TRUE(read) << c.name << ": " << error;
    ASSERT_GE(out.size(), c.last_lines.size()) << c.name;
    EXPECT_EQ(out.substr(out.size() - c.last_lines.size()), c.last_lines) << c.name;
  }
}

TEST(HtmlToText, LongTitleIsCutAtACharacterBoundary) {
  std::string title;
  for (int i = 0; i < 70; ++i) title += "\xE3\x81\x82";  // あ
  const std::string text = text_of("<title>" + title + "</title>");
  const std::string first = text.substr(0, text.find("\r\n"));
  EXPECT_EQ(first.size(), 8u + 118u);  // 59 characters: the 60th would pass byte 119
}

}  // namespace
}  // namespace conv
