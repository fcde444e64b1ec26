// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the fuzz targets' seeds for the picture and document formats into
// converters/fuzz/seeds/, each a small file made with the tests' fixtures:
//   make_fuzz_seeds converters/fuzz/seeds
// Each seed holds one feature its reader handles (a colour type, a compression,
// an orientation, a list, a table, a chapter), so that the fuzzers start from
// every path of the reader rather than from one.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "converters/testing/document_fixtures.h"
#include "converters/testing/picture_fixtures.h"

namespace {

namespace fx = conv_fixtures;

using Seeds = std::vector<std::pair<std::string, std::string>>;  // name, bytes

// Options a seed does not name keep the fixture's defaults. The third argument of pattern goes
// with the pictures written with alpha.
Seeds png_seeds() {
  // At two bits a pixel neither 9 nor 7 pixels fill whole bytes (18 and 14 bits), so the rows of
  // the 2-bit seed end in a partly used byte.
  const fx::Rgba p = fx::pattern(9, 7), a = fx::pattern(8, 8, true);
  return {
      {"rgb.png", fx::make_png(p, {})},
      {"grey_2bit.png", fx::make_png(p, {.colour_type = 0, .bit_depth = 2})},
      {"palette_interlaced.png", fx::make_png(fx::blocks(8, 8), {.colour_type = 3, .interlaced = true})},
      {"grey_alpha_16bit.png", fx::make_png(a, {.colour_type = 4, .bit_depth = 16})},
      {"rgba_exif_turned.png", fx::make_png(a, {.colour_type = 6, .exif_orientation = 6})},
  };
}

// Each seed after the first combines options, such as alpha, deflate and a mirrored orientation,
// so that few files cover many branches. The tiled picture's sides are multiples of 16, as TIFF
// requires of tile sides.
Seeds tiff_seeds() {
  const fx::Rgba p = fx::pattern(9, 7), a = fx::pattern(8, 8, true);
  return {
      {"rgb.tif", fx::make_tiff(p, {})},
      {"grey_lzw.tif", fx::make_tiff(p, {.grey = true, .compression = 5})},
      {"rgba_deflate_mirrored.tif", fx::make_tiff(a, {.alpha = true, .orientation = 2, .compression = 8})},
      {"tiled_turned.tif", fx::make_tiff(fx::pattern(32, 16), {.orientation = 8, .tiled = true})},
  };
}

Seeds webp_seeds() {
  return {
      {"lossless.webp", fx::make_webp(fx::pattern(9, 7), {})},
      {"lossy_alpha.webp", fx::make_webp(fx::pattern(8, 8, true), {.lossless = false, .alpha = true})},
      {"exif_turned.webp", fx::make_webp(fx::blocks(8, 8), {.exif_orientation = 3})},
  };
}

// The same fixture makes both codings: HEVC unless avif is set.
Seeds heif_seeds() {
  return {
      {"hevc.heic", fx::make_heif(fx::blocks(16, 16), {})},
      {"hevc_alpha_turned.heic", fx::make_heif(fx::pattern(16, 8, true), {.alpha = true, .orientation = 6})},
      {"av1.avif", fx::make_heif(fx::blocks(16, 16), {.avif = true})},
  };
}

// Titles are given as PDF source: parentheses hold a literal string, angle brackets a hexadecimal
// one, whose leading FEFF marks it as UTF-16.
Seeds pdf_seeds() {
  return {
      {"two_pages.pdf", fx::make_pdf("(Timetable)", {{"Tokyo 9:00", "Osaka 11:30"}, {"Return at 18:00"}})},
      {"utf16_title.pdf", fx::make_pdf("<FEFF30C630B930C8>", {{"One line"}})},
  };
}

Seeds document_seeds() {
  // Numbering properties turn a paragraph into a list item, here at level 0 of list 1.
  const std::string list = "<w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>";
  // The text goes into the markup unescaped, so callers must pass valid XML content. Properties
  // stand before the run, where WordprocessingML expects them.
  const auto w_p = [](const std::string& text, const std::string& properties = "") {
    return "<w:p>" + properties + "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
  };
  // The last paragraph holds what a reader must choose between: "gone" is deleted text, and
  // "twice" is the fallback for "once", so taking both would double the content.
  const std::string docx_body =
      w_p("Pack:") + w_p("socks", list) + w_p("map", list) + "<w:tbl><w:tr><w:tc>" + w_p("Tokyo") +
      "</w:tc><w:tc>" + w_p("9:00") + "</w:tc></w:tr></w:tbl>" +
      "<w:p><w:r><w:t>kept</w:t><w:tab/><w:br/></w:r><w:del><w:r><w:delText>gone</w:delText></w:r></w:del>"
      "<mc:AlternateContent><mc:Choice><w:r><w:t>once</w:t></w:r></mc:Choice>"
      "<mc:Fallback><w:r><w:t>twice</w:t></w:r></mc:Fallback></mc:AlternateContent></w:p>";
  // ODF writes blanks, tabs and line breaks as elements: text:c="3" stands for three blanks, which
  // a reader of plain text nodes alone would lose.
  const std::string odt_body =
      "<text:h>Plan</text:h><text:p>Day <text:s text:c=\"3\"/>one<text:tab/>at "
      "9<text:line-break/>sharp</text:p>"
      "<text:list><text:list-item><text:p>socks</text:p></text:list-item></text:list>"
      "<table:table><table:table-row><table:table-cell><text:p>Tokyo</text:p></table:table-cell>"
      "<table:table-cell><text:p>9:00</text:p></table:table-cell></table:table-row></table:table>";
  // Each chapter gives its id, its link, its path in the archive and its page. The second link is
  // percent-encoded while its path has a real blank, so the reader must decode it to find the
  // member.
  const std::vector<fx::Chapter> chapters = {
      {"c1", "text/one.xhtml", "OEBPS/text/one.xhtml", fx::chapter_page("One", "The first chapter.")},
      {"c2", "two%20b.xhtml", "OEBPS/two b.xhtml", fx::chapter_page("Two", "<pre>a  b\n c</pre>")},
      {"notes", "notes.xhtml", "OEBPS/notes.xhtml", fx::chapter_page("Notes", "Left out.")},
  };
  // The EPUB's last list refers to the chapters by id, so the two must agree. The double blank in
  // the first title gives the reader a white space run to deal with.
  return {
      {"list_table_fields.docx", fx::make_docx("Trip  plan", docx_body)},
      {"untitled.docx", fx::make_docx("", w_p("Only text."))},
      {"heading_list_table.odt", fx::make_odt("Plan", odt_body)},
      {"chapters.epub", fx::make_epub("Book", chapters, {"c1", "c2", "notes!"})},
  };
}

// Files of the same name are overwritten, but others in the folder stay, so a renamed seed leaves
// its old file behind. The first failure ends the work and keeps what was already written.
bool write_seeds(const std::filesystem::path& folder, const Seeds& seeds) {
  std::filesystem::create_directories(folder);
  for (const auto& [name, bytes] : seeds) {
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream in a failed state, so this one test after flushing
    // catches those as well as a full disk.
    if (!out.flush()) {
      std::fprintf(stderr, "make_fuzz_seeds: cannot write %s\n", (folder / name).c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

// Exits with 2 for wrong usage, 1 when a seed could not be written and 0 otherwise.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_seeds SEEDS_FOLDER\n");
    return 2;
  }
  const std::filesystem::path seeds(argv[1]);
  // The && chain stops at the first folder that fails, so later seeds are not even made.
  const bool ok = write_seeds(seeds / "png", png_seeds()) && write_seeds(seeds / "tiff", tiff_seeds()) &&
                  write_seeds(seeds / "webp", webp_seeds()) && write_seeds(seeds / "heif", heif_seeds()) &&
                  write_seeds(seeds / "pdf", pdf_seeds()) &&
                  write_seeds(seeds / "zip_document", document_seeds());
  return ok ? 0 : 1;
}
