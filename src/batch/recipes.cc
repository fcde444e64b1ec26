// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/batch/recipes.h"

#include "src/common/line_builder.h"
#include "src/dos/ascii_case.h"
#include "src/dos/path.h"

namespace batch {

using common::LineBuilder;

// Collects the lines of one recipe; the first line that cannot be built spoils
// the whole recipe.
class RecipeLines {
 public:
  explicit RecipeLines(RecipePlan* out) : out_(out) {}
  void add(const LineBuilder& line) {
    std::string text;
    if (error_.empty() && line.finish(&text, &error_)) {
      (in_turn_ ? out_->turn_steps : out_->steps).push_back(std::move(text));
    }
  }
  // The lines added so far run first; when they leave `file`, the lines added
  // after begin_turn() run in place of those added between.
  void turn_when_made(std::string_view file) {
    out_->turn_after = out_->steps.size();
    out_->turn_file = file;
  }
  void begin_turn() { in_turn_ = true; }
  // A file that a step makes and a later step deletes.
  void temporary(std::string_view path) {
    std::string text;
    if (error_.empty() && LineBuilder().text("DEL ").name(path).text(" >NUL").finish(&text, &error_)) {
      out_->cleanup.push_back(std::move(text));
    }
  }
  // DOCPAK reads `file` in the place of the document `document`.
  void stands_for(std::string_view file, std::string_view document) {
    out_->titled_file = file;
    out_->document = document;
  }
  bool finish(std::string* error) {
    if (error_.empty()) return true;
    *out_ = RecipePlan();
    *error = error_;
    return false;
  }

 private:
  RecipePlan* out_;
  std::string error_;
  bool in_turn_ = false;
};

namespace {

std::string cat(std::string_view a, std::string_view b, std::string_view c = {}) {
  std::string s(a);
  s += b;
  s += c;
  return s;
}

LineBuilder program(const PathPieces& p, std::string_view name) {
  LineBuilder line;
  line.name(cat(p.program_dir, name));
  return line;
}

LineBuilder del(std::string_view path) {
  LineBuilder line;
  line.text("DEL ").name(path).text(" >NUL");
  return line;
}

// REN keeps the file where it is and takes only its new bare name: `to` less
// what REN takes for its directory (D, or a drive prefix such as "C:" when D is
// empty and the argument was C:NAME.GIF).
LineBuilder ren(std::string_view from, std::string_view to) {
  LineBuilder line;
  line.text("REN ").name(from).text(" ");
  line.name(to.substr(dos::directory_part_length(to))).text(" >NUL");
  return line;
}

LineBuilder copy(std::string_view from, std::string_view to) {
  LineBuilder line;
  line.text("COPY ").name(from).text(" ").name(to).text(" >NUL");
  return line;
}

// A converter writes the document's text into D + S + ".TMP" (`before_input`
// stands between its name and the input's), DOCPAK makes the add-ins of that
// text with `docpak_option`, and the text goes.
void through_text_file(const PathPieces& p, TemporaryNames* names, RecipeLines* lines,
                       std::string_view converter, std::string_view before_input,
                       std::string_view docpak_option) {
  const std::string input = cat(p.dir, p.base, p.extension);
  names->reserve(p.dir, p.base + p.extension);
  const std::string tmp = cat(p.dir, p.short_name, names->free_extension(p.dir, p.short_name, ".TMP"));
  lines->temporary(tmp);
  lines->add(program(p, converter).text(before_input).name(input).text(" >").name(tmp));
  lines->add(program(p, "DOCPAK").text(docpak_option).name(tmp).text(" >NUL"));
  lines->add(del(tmp));
  lines->stands_for(tmp, input);
}

void fallback(const PathPieces& p, const Content&, TemporaryNames* names, RecipeLines* lines) {
  through_text_file(p, names, lines, "NKF", " <", " /0 ");
}

// A Shift-JIS text goes to DOCPAK as it is, through a copy under the short name
// when its base is longer; any other code goes through NKF into that copy. The
// title is the name DOCPAK is given, so the copy keeps the input's extension
// where it is free.
void text(const PathPieces& p, const Content& content, TemporaryNames* names, RecipeLines* lines) {
  const std::string input = cat(p.dir, p.base, p.extension);
  if (content.shift_jis && p.base == p.short_name) {
    lines->add(program(p, "DOCPAK").text(" ").name(input).text(" >NUL"));
    lines->stands_for(input, input);  // under the name as the user spells it
    return;
  }
  names->reserve(p.dir, p.base + p.extension);
  const std::string copied =
      cat(p.dir, p.short_name, names->free_extension(p.dir, p.short_name, p.extension));
  lines->temporary(copied);
  if (content.shift_jis) {
    lines->add(copy(input, copied));
  } else {
    lines->add(program(p, "NKF").text(" <").name(input).text(" >").name(copied));
  }
  lines->add(program(p, "DOCPAK").text(" ").name(copied).text(" >NUL"));
  lines->add(del(copied));
  lines->stands_for(copied, input);
}

void timetable(const PathPieces& p, const Content&, TemporaryNames*, RecipeLines* lines) {
  lines->add(program(p, "RAILPAK").text(" ").name(cat(p.dir, p.base, p.extension)).text(" >NUL"));
}

void html(const PathPieces& p, const Content&, TemporaryNames* names, RecipeLines* lines) {
  const std::string input = cat(p.dir, p.base, p.extension);
  names->reserve(p.dir, p.base + p.extension);
  // HTM.TMP lies beside the page like every other temporary: the current
  // directory may be any folder, one the run must not write or cannot.
  const std::string page = cat(p.dir, "HTM", names->free_extension(p.dir, "HTM", ".TMP"));
  const std::string tmp = cat(p.dir, p.short_name, names->free_extension(p.dir, p.short_name, ".TMP"));
  lines->temporary(page);
  lines->temporary(tmp);
  lines->add(program(p, "NKF").text(" <").name(input).text(" >").name(page));
  lines->add(program(p, "HTOX").text(" /C48 ").name(page).text(" >").name(tmp));
  lines->add(program(p, "DOCPAK").text(" /8 ").name(tmp).text(" >NUL"));
  lines->add(del(page));
  lines->add(del(tmp));
}

void bitmap(const PathPieces& p, const Content&, TemporaryNames* names, RecipeLines* lines) {
  const std::string input = cat(p.dir, p.base, p.extension);
  names->reserve(p.dir, p.base + p.extension);
  const std::string mono = cat(p.dir, p.short_name, names->free_extension(p.dir, p.short_name, ".MON"));
  lines->temporary(mono);
  lines->add(program(p, "MONOCUT").text(" ").name(input).text(" /O ").name(mono));
  lines->add(program(p, "PICPAK").text(" ").name(mono).text(" >NUL"));
  lines->add(del(mono));
  lines->stands_for(mono, input);
}

// The picture converters leave their bitmap beside the input under its name
// with the last extension replaced, a name the recipe cannot pass them: for E
// of several dots (TRIP.2024.JPG) that is base + ".2024.BMP", not base + ".BMP".
// When a file of the user's lies there, the converter is run on a copy of the
// input whose base leaves a free bitmap name.
struct ConverterInput {
  std::string base;    // N, or the copy's base
  std::string bitmap;  // what follows the base in the converter's bitmap name
  bool copied = false;
};

std::string converter_bitmap(std::string_view extension) {
  return std::string(extension.substr(0, std::min(extension.rfind('.'), extension.size()))) + ".BMP";
}

ConverterInput converter_input(const PathPieces& p, TemporaryNames* names, RecipeLines* lines) {
  names->reserve(p.dir, p.base + p.extension);
  ConverterInput in;
  in.bitmap = converter_bitmap(p.extension);
  if (names->is_free(p.dir, p.base + in.bitmap)) {
    in.base = p.base;
    names->reserve_made(p.dir, p.base + in.bitmap);
  } else {
    in.base = names->numbered_base(p.dir, p.base, {p.extension, in.bitmap});
    in.copied = true;
    lines->temporary(cat(p.dir, in.base, p.extension));
    lines->add(copy(cat(p.dir, p.base, p.extension), cat(p.dir, in.base, p.extension)));
  }
  lines->temporary(cat(p.dir, in.base, in.bitmap));
  return in;
}

void gif(const PathPieces& p, const Content&, TemporaryNames* names, RecipeLines* lines) {
  const ConverterInput in = converter_input(p, names, lines);
  const std::string mono = cat(p.dir, p.short_name, names->free_extension(p.dir, p.short_name, ".MON"));
  lines->temporary(mono);
  lines->add(program(p, "PICLODE").text(" ").name(cat(p.dir, in.base, p.extension)).text(" >NUL"));
  lines->add(ren(cat(p.dir, in.base, in.bitmap), mono));
  lines->add(program(p, "MONOCUT").text(" /150 ").name(mono).text(" /O"));
  lines->add(program(p, "PICPAK").text(" ").name(mono).text(" >NUL"));
  lines->add(del(mono));
  if (in.copied) lines->add(del(cat(p.dir, in.base, p.extension)));
  lines->stands_for(mono, cat(p.dir, p.base, p.extension));
}

// A converter that leaves its bitmap beside the input (PHOLODE, IMGLODE): the
// bitmap moves to the short name and is made one-bit into a separate ".MON"
// file, with MONOCUT's `option` (" /H" for photos, nothing for the threshold).
void through_bitmap(const PathPieces& p, TemporaryNames* names, RecipeLines* lines,
                    std::string_view converter, std::string_view option) {
  const ConverterInput in = converter_input(p, names, lines);
  // With a short base and no copy the renaming keeps the converter's own file.
  const std::string bitmap =
      cat(p.dir, p.short_name,
          in.base + in.bitmap == p.short_name + ".BMP" ? ".BMP"
                                                       : names->free_extension(p.dir, p.short_name, ".BMP"));
  const std::string mono = cat(p.dir, p.short_name, names->free_extension(p.dir, p.short_name, ".MON"));
  lines->temporary(bitmap);
  lines->temporary(mono);
  lines->add(program(p, converter).text(" ").name(cat(p.dir, in.base, p.extension)).text(" >NUL"));
  lines->add(ren(cat(p.dir, in.base, in.bitmap), bitmap));
  lines->add(program(p, "MONOCUT").text(" ").name(bitmap).text(" /O ").name(mono).text(option));
  lines->add(program(p, "PICPAK").text(" ").name(mono).text(" >NUL"));
  lines->add(del(bitmap));
  lines->add(del(mono));
  if (in.copied) lines->add(del(cat(p.dir, in.base, p.extension)));
  lines->stands_for(mono, cat(p.dir, p.base, p.extension));
}

void jpeg(const PathPieces& p, const Content&, TemporaryNames* names, RecipeLines* lines) {
  through_bitmap(p, names, lines, "PHOLODE", " /H");
}

// PNG and TIFF hold screenshots, drawings and scans: made one-bit at the
// threshold, as a BMP is.
void drawing(const PathPieces& p, const Content&, TemporaryNames* names, RecipeLines* lines) {
  through_bitmap(p, names, lines, "IMGLODE", "");
}

// WebP, HEIC and AVIF hold photos: dithered, as a JPEG is.
void photo(const PathPieces& p, const Content&, TemporaryNames* names, RecipeLines* lines) {
  through_bitmap(p, names, lines, "IMGLODE", " /H");
}

// PDF, DOCX, ODT and EPUB: DOCTOX writes the text under the document's own
// title, which DOCPAK reads from byte 8, as in the HTML recipe.
void document(const PathPieces& p, const Content&, TemporaryNames* names, RecipeLines* lines) {
  through_text_file(p, names, lines, "DOCTOX", " /C48 ", " /8 ");
}

// A PDF as a document, unless none of its pages holds text (a scan): then
// DOCTOX draws the pages into a bitmap instead, each fitted to one viewer page,
// and the recipe turns to the picture steps, MONOCUT at the full size of that
// bitmap so that PICPAK makes one add-in per page.
void pdf(const PathPieces& p, const Content&, TemporaryNames* names, RecipeLines* lines) {
  const std::string input = cat(p.dir, p.base, p.extension);
  names->reserve(p.dir, p.base + p.extension);
  const std::string tmp = cat(p.dir, p.short_name, names->free_extension(p.dir, p.short_name, ".TMP"));
  const std::string pages = cat(p.dir, p.short_name, names->free_extension(p.dir, p.short_name, ".BMP"));
  const std::string mono = cat(p.dir, p.short_name, names->free_extension(p.dir, p.short_name, ".MON"));
  lines->temporary(tmp);
  lines->temporary(pages);
  lines->temporary(mono);
  lines->add(program(p, "DOCTOX").text(" /C48 /P ").name(pages).text(" ").name(input).text(" >").name(tmp));
  lines->turn_when_made(pages);
  lines->add(program(p, "DOCPAK").text(" /8 ").name(tmp).text(" >NUL"));
  lines->add(del(tmp));
  lines->begin_turn();
  lines->add(program(p, "MONOCUT").text(" ").name(pages).text(" /O ").name(mono).text(" /H /F"));
  lines->add(program(p, "PICPAK").text(" ").name(mono).text(" >NUL"));
  lines->add(del(pages));
  lines->add(del(mono));
  lines->add(del(tmp));
  lines->stands_for(mono, input);
}

// Markdown: DOCTOX lays out the text as it reads rendered, under its first
// heading, which DOCPAK reads from byte 8.
void markdown(const PathPieces& p, const Content&, TemporaryNames* names, RecipeLines* lines) {
  through_text_file(p, names, lines, "DOCTOX", " /C48 /M ", " /8 ");
}

// Every recipe of the kit. The first entry whose key matches the extension is
// the document's recipe; an extension that matches none takes the fallback.
const RecipeEntry kRecipes[] = {
    {.name = "add-in", .what = "an add-in", .extensions = {"AD"}, .naming = AddinNames::none},
    {.name = "bitmap",
     .what = "a BMP picture",
     .extensions = {"BM"},
     .contents = {"image/bmp", "image/x-ms-bmp"},
     .by_content = true,
     .build = bitmap,
     .naming = AddinNames::picture,
     .family = DocumentFamily::picture,
     .spelled = {"BMP"}},
    {.name = "GIF",
     .what = "a GIF picture",
     .extensions = {"GI"},
     .contents = {"image/gif"},
     .by_content = true,
     .build = gif,
     .naming = AddinNames::picture,
     .family = DocumentFamily::picture,
     .spelled = {"GIF"}},
    {.name = "HTML",
     .what = "an HTML page",
     .extensions = {"HT"},
     .contents = {"text/"},
     .build = html,
     .family = DocumentFamily::page,
     .spelled = {"HTM", "HTML"}},
    {.name = "JPEG",
     .what = "a JPEG picture",
     .extensions = {"JP"},
     .contents = {"image/jpeg"},
     .by_content = true,
     .build = jpeg,
     .naming = AddinNames::picture,
     .family = DocumentFamily::picture,
     .spelled = {"JPG"}},
    {.name = "timetable",
     .what = "a timetable",
     .extensions = {"TB"},
     .contents = {"text/"},
     .build = timetable,
     .naming = AddinNames::full_base,
     .family = DocumentFamily::timetable,
     .spelled = {"TBL"}},
    {.name = "text",
     .what = "a text",
     .extensions = {"TX"},
     .contents = {"text/", "inode/x-empty"},
     .build = text,
     .family = DocumentFamily::text,
     .spelled = {"TXT"}},
    {.name = "PNG",
     .what = "a PNG picture",
     .extensions = {"PNG"},
     .contents = {"image/png"},
     .by_content = true,
     .build = drawing,
     .family = DocumentFamily::picture},
    {.name = "TIFF",
     .what = "a TIFF picture",
     .extensions = {"TIF", "TIFF"},
     .contents = {"image/tiff"},
     .by_content = true,
     .build = drawing,
     .family = DocumentFamily::picture},
    {.name = "WebP",
     .what = "a WebP picture",
     .extensions = {"WEBP"},
     .contents = {"image/webp"},
     .by_content = true,
     .build = photo,
     .family = DocumentFamily::picture},
    {.name = "HEIF",
     .what = "a HEIC or AVIF picture",
     .extensions = {"HEIC", "HEIF", "AVIF"},
     .contents = {"image/heic", "image/heif", "image/avif"},
     .by_content = true,
     .build = photo,
     .family = DocumentFamily::picture},
    {.name = "PDF",
     .what = "a PDF document",
     .extensions = {"PDF"},
     .contents = {"application/pdf"},
     .by_content = true,
     .build = pdf,
     .family = DocumentFamily::document},
    {.name = "DOCX",
     .what = "a DOCX document",
     .extensions = {"DOCX"},
     .contents = {"application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
     .by_content = true,
     .build = document,
     .container = "application/zip",
     .family = DocumentFamily::document},
    {.name = "ODT",
     .what = "an ODT document",
     .extensions = {"ODT"},
     .contents = {"application/vnd.oasis.opendocument.text"},
     .by_content = true,
     .build = document,
     .container = "application/zip",
     .family = DocumentFamily::document},
    {.name = "EPUB",
     .what = "an EPUB book",
     .extensions = {"EPUB"},
     .contents = {"application/epub+zip"},
     .by_content = true,
     .build = document,
     .container = "application/zip",
     .family = DocumentFamily::document},
    {.name = "Markdown",
     .what = "a Markdown text",
     .extensions = {"MARKDOWN"},
     .contents = {"text/", "inode/x-empty"},
     .build = markdown,
     .whole_extensions = {"MD"},
     .family = DocumentFamily::text},
};

const RecipeEntry kFallback = {
    .name = "fallback", .what = "a text", .contents = {"text/", "inode/x-empty"}, .build = fallback};

}  // namespace

std::span<const RecipeEntry> recipe_table() { return kRecipes; }

std::vector<std::string_view> named_extensions(const RecipeEntry& recipe) {
  std::vector<std::string_view> names;
  for (std::string_view spelled : recipe.spelled) {
    if (!spelled.empty()) names.push_back(spelled);
  }
  for (std::string_view whole : recipe.whole_extensions) {
    if (!whole.empty()) names.push_back(whole);
  }
  for (std::string_view key : recipe.extensions) {
    if (key.size() > 2) names.push_back(key);
  }
  return names;
}

bool RecipeEntry::takes(const Content& content) const {
  // Text of any type (JSON, XML, mail) is plain text to every text recipe.
  const std::string_view mime =
      content.kind == ContentKind::text ? std::string_view("text/plain") : content.mime;
  for (std::string_view pattern : contents) {
    if (!pattern.empty() && (mime_matches(content.mime, pattern) || mime_matches(mime, pattern))) return true;
  }
  return false;
}

bool RecipeEntry::takes_container(const Content& content) const {
  return !container.empty() && content.mime == container;
}

const RecipeEntry& pick_recipe(std::string_view extension) {
  if (extension.size() < 3 || extension[0] != '.') return kFallback;
  const std::string key = dos::ascii_upper(extension.substr(1, 2));
  const std::string whole = dos::ascii_upper(extension.substr(1));
  for (const RecipeEntry& recipe : kRecipes) {
    for (std::string_view k : recipe.extensions) {
      if (!k.empty() && k == (k.size() == 2 ? key : whole)) return recipe;
    }
    for (std::string_view k : recipe.whole_extensions) {
      if (!k.empty() && k == whole) return recipe;
    }
  }
  return kFallback;
}

const RecipeEntry& fallback_recipe() { return kFallback; }

const RecipeEntry* recipe_by_content(const Content& content) {
  for (const RecipeEntry& recipe : kRecipes) {
    if (recipe.by_content && recipe.takes(content)) return &recipe;
  }
  return nullptr;
}

Content shift_jis_text() {
  Content content;
  content.mime = "text/plain";
  content.kind = ContentKind::text;
  content.label = "text";
  content.shift_jis = true;
  return content;
}

bool recipe_commands(const RecipeEntry& recipe, const PathPieces& pieces, const Content& content,
                     TemporaryNames* names, RecipePlan* plan, std::string* error) {
  *plan = RecipePlan();
  RecipeLines lines(plan);
  if (recipe.build != nullptr) recipe.build(pieces, content, names, &lines);
  return lines.finish(error);
}

}  // namespace batch
