// SPDX-License-Identifier: GPL-3.0-or-later
// FOLMA on today's pictures and documents, from end to end: IMGLODE and DOCTOX
// through their recipes, the creators after them, and every add-in read back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "src/dos/ascii_case.h"
#include "tests/batch/batch_lines.h"
#include "src/addin/addin_format.h"
#include "src/addin/viewer_image.h"
#include "converters/picture/png_decoder.h"
#include "tools/inspector/render.h"
#include "converters/testing/document_fixtures.h"
#include "converters/testing/picture_fixtures.h"

namespace batch_test {
namespace {

namespace fx = conv_fixtures;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsSupersetOf;

const std::vector<std::string> kPrograms = {"FOLMA",  "COMMAND", "IMGLODE",  "DOCTOX",       "MONOCUT",
                                            "PICPAK", "DOCPAK",  "BASE.DAT", "DOCTT040.DAT", "PICTT030.DAT"};

// An add-in as the organiser's viewer would get it: title, viewer, and the page
// or text of its first region.
struct ReadBack {
  bool ok = false;
  std::string title;
  std::string viewer;
  std::string text;            // txtread: the block as UTF-8
  conv::OrientedPicture page;  // bmpview: the page as the inspector draws it
};

ReadBack read_back(const kit_test::KitCopy& tree, const std::string& name) {
  ReadBack r;
  std::string bytes, error;
  if (!tree.read(name, &bytes)) return r;
  const std::vector<std::uint8_t> file(bytes.begin(), bytes.end());
  addin::AddIn a;
  addin::ViewerImage image;
  if (!addin::verify_addin(file, &a, &error) || !addin::read_viewer_image(a.payload, &image, &error) ||
      image.regions.empty()) {
    ADD_FAILURE() << name << ": " << error;
    return r;
  }
  r.title = a.title;
  r.viewer = a.viewer;
  const auto block = inspector::region(a.payload, image, 0);
  if (a.viewer == "txtread") {
    r.text = inspector::render_text(block);
  } else {
    std::vector<std::uint8_t> png;
    if (!inspector::render_page_png(block, &png, &error) ||
        !conv::read_png({reinterpret_cast<const char*>(png.data()), png.size()}, &r.page, &error)) {
      ADD_FAILURE() << name << ": " << error;
      return r;
    }
  }
  r.ok = true;
  return r;
}

// The mean grey of an 8 x 8 square of the page at (x, y).
double grey_at(const conv::Picture& page, std::uint32_t x, std::uint32_t y) {
  double sum = 0;
  for (std::uint32_t dy = 0; dy < 8; ++dy)
    for (std::uint32_t dx = 0; dx < 8; ++dx) {
      const std::size_t at = (std::size_t{y + dy} * page.width + x + dx) * page.bytes_per_pixel();
      sum += page.pixels[at];
    }
  return sum / 64;
}

// Each of today's formats takes its recipe and gives the add-in a person
// expects: a picture page that shows the picture (its light top-left block
// light, its dark blocks dark; photos dithered), or the document's text under
// its own title.
TEST(ModernFormatsEndToEnd, EveryNewKindBecomesItsAddIn) {
  REQUIRE_TREE(tree, kPrograms);
  const fx::Rgba picture = fx::blocks(64, 32);
  ASSERT_TRUE(tree.add_file("SHOT.PNG", fx::make_png(picture, {2, 8})));
  ASSERT_TRUE(tree.add_file("SCAN.TIF", fx::make_tiff(picture, {false, false, 1, 5})));
  ASSERT_TRUE(tree.add_file("PHOTO.WEBP", fx::make_webp(picture, {false})));
  ASSERT_TRUE(tree.add_file("PHONE.HEIC", fx::make_heif(picture, {false})));
  ASSERT_TRUE(tree.add_file("CAMERA.AVIF", fx::make_heif(picture, {true})));
  const std::string body = "The night train leaves Tokyo at ten.";
  ASSERT_TRUE(tree.add_file("REPORT.PDF", fx::make_pdf("(Night train)", {{body}})));
  ASSERT_TRUE(tree.add_file("LETTER.DOCX",
                            fx::make_docx("Night train", "<w:p><w:r><w:t>" + body + "</w:t></w:r></w:p>")));
  ASSERT_TRUE(tree.add_file("MINUTE.ODT", fx::make_odt("Night train", "<text:p>" + body + "</text:p>")));
  ASSERT_TRUE(tree.add_file(
      "NOVEL.EPUB",
      fx::make_epub("Night train", {{"c", "c.xhtml", "OEBPS/c.xhtml", fx::chapter_page("One", body)}},
                    {"c"})));

  const kit_test::KitRunResult run = tree.run("FOLMA", {tree.docs()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.err, HasSubstr("9 documents read, 9 add-ins made"));
  EXPECT_THAT(builder_lines(run, kit_piece(tree)),
              IsSupersetOf(std::vector<std::string>{
                  fill("{P}IMGLODE {D}SHOT.PNG >NUL", tree), fill("REN {D}SHOT.BMP SHOT.BMP >NUL", tree),
                  fill("{P}MONOCUT {D}SHOT.BMP /O {D}SHOT.MON", tree),
                  fill("{P}PICPAK {D}SHOT.MON >NUL", tree), fill("{P}IMGLODE {D}PHOTO.WEBP >NUL", tree),
                  fill("{P}MONOCUT {D}PHOTO.BMP /O {D}PHOTO.MON /H", tree),
                  fill("{P}DOCTOX /C48 /P {D}REPORT.BMP {D}REPORT.PDF >{D}REPORT.TMP", tree),
                  fill("{P}DOCPAK /8 {D}REPORT.TMP >NUL", tree), fill("DEL {D}REPORT.TMP >NUL", tree)}));

  for (const char* name : {"SHOT0.adi", "SCAN0.adi", "PHOTO0.adi", "PHONE0.adi", "CAMERA0.adi"}) {
    SCOPED_TRACE(name);
    const ReadBack r = read_back(tree, name);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.viewer, "bmpview");
    ASSERT_GE(r.page.picture.width, 64u);
    ASSERT_GE(r.page.picture.height, 32u);
    EXPECT_GT(grey_at(r.page.picture, 12, 6), 200);   // the light block
    EXPECT_LT(grey_at(r.page.picture, 44, 6), 60);    // the dark one
    EXPECT_LT(grey_at(r.page.picture, 12, 22), 128);  // red: grey 88, dithered or black
  }
  for (const char* name : {"REPORT00.adi", "LETTER00.adi", "MINUTE00.adi", "NOVEL00.adi"}) {
    SCOPED_TRACE(name);
    const ReadBack r = read_back(tree, name);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.viewer, "txtread");
    EXPECT_EQ(r.title, "Night train -00");
    EXPECT_THAT(r.text, HasSubstr(body));
  }
  for (const std::string& left : tree.list()) {
    EXPECT_EQ(left.find(".BMP"), std::string::npos) << left;
    EXPECT_EQ(left.find(".MON"), std::string::npos) << left;
    EXPECT_EQ(left.find(".TMP"), std::string::npos) << left;
  }
}

// A Markdown note becomes text as it reads rendered: no mark of the markup
// is left, its title is its heading without the "#", and what Shift-JIS lacks
// is written as its reading.
TEST(ModernFormatsEndToEnd, MarkdownIsRenderedWithoutItsMarks) {
  REQUIRE_TREE(tree, kPrograms);
  // # 京都旅行の計画 ... “Kinkaku-ji” ... café ... €30 ... ©
  const std::string kyoto =
      "\xE4\xBA\xAC\xE9\x83\xBD\xE6\x97\x85\xE8\xA1\x8C\xE3\x81\xAE"
      "\xE8\xA8\x88\xE7\x94\xBB";
  ASSERT_TRUE(
      tree.add_file("kyoto-plan.md", "# " + kyoto +
                                         "\n\n## Day 1\n\n- **Visit** \xE2\x80\x9CKinkaku-ji\xE2\x80\x9D"
                                         "\n- Lunch at a *caf\xC3\xA9*: \xE2\x82\xAC"
                                         "30\n\n"
                                         "See [the map](https://maps.example/kyoto).\n\n"
                                         "\xC2\xA9 2024 me\n"));
  ASSERT_TRUE(tree.add_file("Notes.markdown", std::string("Plain *note*\n")));

  const kit_test::KitRunResult run = tree.run("FOLMA", {tree.docs()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.err, HasSubstr("2 documents read, 2 add-ins made"));
  // é, € and © have readings; the quotes of Latin text became plain ones.
  EXPECT_THAT(
      run.err,
      HasSubstr("\nkyoto-plan.md: 3 characters Shift-JIS lacks: 3 written as their reading (\xC3\xA9 as e), "
                "0 as \xE3\x80\x93\n"));
  EXPECT_THAT(run.err, HasSubstr(", 3 characters Shift-JIS lacks replaced (0 as \xE3\x80\x93)\n"));
  const ReadBack r = read_back(tree, "KYOTO-00.adi");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.viewer, "txtread");
  EXPECT_EQ(r.title, "\x8B\x9E\x93\x73\x97\xB7\x8D\x73\x82\xCC\x8C\x76\x89\xE6 -00");
  for (const char* mark : {"**", "#", "](", "\xE2\x80\x9C", "\xE2\x80\x9D", "\xE3\x80\x93"}) {
    EXPECT_EQ(r.text.find(mark), std::string::npos) << mark << " in\n" << r.text;
  }
  for (const char* shown : {"- Visit \"Kinkaku-ji\"", "- Lunch at a cafe: EUR30",
                            "See the map (https://maps.example/kyoto).", "(c) 2024 me"}) {
    EXPECT_THAT(r.text, HasSubstr(shown));
  }
  const ReadBack note = read_back(tree, "NOTES00.adi");
  ASSERT_TRUE(note.ok);
  EXPECT_THAT(note.text, HasSubstr("Plain note"));
}

// Every add-in's title names the user's own file as they spell it, in
// Shift-JIS: a picture's names the picture, not its one-bit copy; a text's
// keeps its case; a log's 108 add-ins, titled by its first line, say whose
// line it is.
TEST(ModernFormatsEndToEnd, TitlesNameTheUsersFilesAsTheySpellThem) {
  REQUIRE_TREE(tree, {"FOLMA", "COMMAND", "NKF", "PHOLODE", "PICLODE", "IMGLODE", "MONOCUT", "PICPAK",
                      "DOCPAK", "BASE.DAT", "PICTT030.DAT", "DOCTT040.DAT"});
  const std::string photos = "\xE5\x86\x99\xE7\x9C\x9F 2024";  // 写真 2024
  const std::string photos_sjis = "\x8E\xCA\x90\x5E 2024";
  ASSERT_TRUE(tree.add_directory(photos));
  ASSERT_TRUE(tree.add_directory("Documents"));
  const fx::Rgba picture = fx::blocks(64, 32);
  ASSERT_TRUE(tree.add_file(photos + "/IMG_20240501_101530.JPG", fx::make_jpeg(picture)));
  ASSERT_TRUE(tree.add_file(photos + "/Holiday.gif", fx::make_gif(picture)));
  ASSERT_TRUE(tree.add_file(photos + "/Screen shot.png", fx::make_png(picture, {2, 8})));
  ASSERT_TRUE(tree.add_file("Documents/memo.txt", "memo\r\n"));
  ASSERT_TRUE(tree.add_file("Documents/Meeting notes.txt", "notes\r\n"));
  std::string log = "2024-05-01 10:15:30 server started\n";
  while (log.size() < 60000) log += "2024-05-01 10:15:31 request served\n";
  ASSERT_TRUE(tree.add_file("Documents/server.log", log));

  const kit_test::KitRunResult run = tree.run("FOLMA", {"Documents", photos}, tree.docs());
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<std::string> titles;
  for (const std::string& name : tree.list()) {
    if (!name.ends_with(".adi")) continue;
    const ReadBack r = read_back(tree, name);
    ASSERT_TRUE(r.ok) << name;
    titles.push_back(r.title);
  }
  EXPECT_THAT(titles, ::testing::UnorderedElementsAreArray(std::vector<std::string>{
                          photos_sjis + "\\IMG_20240501_101530.JPG page:0",
                          photos_sjis + "\\Holiday.gif page:0",
                          photos_sjis + "\\Screen shot.png page:0",
                          "Documents\\memo.txt -00",
                          "Documents\\Meeting notes.txt -00",
                          "server.log: 2024-05-01 10:15:30 server started -00",
                          "server.log: 2024-05-01 10:15:30 server started -01",
                          "server.log: 2024-05-01 10:15:30 server started -02",
                      }));
}

// A file of a new kind that its converter cannot read fails alone, with one
// line, and leaves nothing; one whose content contradicts its extension is
// skipped.
TEST(ModernFormatsEndToEnd, BrokenAndMislabelledFilesAreToldApart) {
  REQUIRE_TREE(tree, kPrograms);
  const std::string png = fx::make_png(fx::blocks(64, 32), {2, 8});
  ASSERT_TRUE(tree.add_file("CUT.PNG", png.substr(0, png.size() - 40)));
  ASSERT_TRUE(tree.add_file("TEXT.PDF", "just a memo\n"));
  ASSERT_TRUE(tree.add_file("GOOD.PDF", fx::make_pdf("(Fine)", {{"fine"}})));

  const kit_test::KitRunResult run = tree.run("FOLMA", {tree.docs()});
  EXPECT_NE(run.status, 0);
  EXPECT_THAT(run.err, HasSubstr("\nfailed: CUT.PNG: IMGLODE ended with status 1"));
  EXPECT_THAT(run.err, HasSubstr("\nskipped: TEXT.PDF: text, not a PDF document\n"));
  EXPECT_THAT(tree.list(), ElementsAreArray({"CUT.PNG", "GOOD.PDF", "GOOD00.adi", "TEXT.PDF"}));
}

// Tools that do not write the marking member first give a document that the
// identification calls only a zip: its extension still takes its recipe, and
// DOCTOX refuses a zip that holds no such document. A zip named as one stays
// an archive.
TEST(ModernFormatsEndToEnd, PlainZipsOfDocumentsTakeTheirExtensionsRecipe) {
  REQUIRE_TREE(tree, kPrograms);
  const std::string body = "The night train leaves Tokyo at ten.";
  ASSERT_TRUE(tree.add_file(
      "MINUTE.ODT",
      fx::make_zip(
          {{"content.xml", R"(<?xml version="1.0" encoding="UTF-8"?><office:document-content )"
                           R"(xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
                           R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0">)"
                           "<office:body><office:text><text:p>" +
                               body + "</text:p></office:text></office:body></office:document-content>"},
           {"mimetype", "application/vnd.oasis.opendocument.text"}})));
  const std::string other_zip = fx::make_zip({{"a.txt", "hello"}});
  ASSERT_TRUE(tree.add_file("HOLIDAY.DOCX", other_zip));
  ASSERT_TRUE(tree.add_file("PHOTOS.ZIP", other_zip));

  const kit_test::KitRunResult run = tree.run("FOLMA", {tree.docs()});
  EXPECT_NE(run.status, 0);
  EXPECT_THAT(run.err, HasSubstr("zip archive, not a PDF, DOCX, ODT or EPUB file\n"));
  EXPECT_THAT(run.err, HasSubstr("\nfailed: HOLIDAY.DOCX: DOCTOX ended with status 1"));
  EXPECT_THAT(run.err, HasSubstr("\nskipped: PHOTOS.ZIP: archive (ZIP), not a document\n"));
  EXPECT_THAT(tree.list(), ElementsAreArray({"HOLIDAY.DOCX", "MINUTE.ODT", "MINUTE00.adi", "PHOTOS.ZIP"}));
  const ReadBack r = read_back(tree, "MINUTE00.adi");
  ASSERT_TRUE(r.ok);
  EXPECT_THAT(r.text, HasSubstr(body));
}

}  // namespace
}  // namespace batch_test
