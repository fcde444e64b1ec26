#include "batch/recipes.h"

#include "common/line_builder.h"
#include "dos/path.h"

namespace batch {
namespace {

using common::LineBuilder;

// Collects the lines of one recipe; the first line that cannot be built spoils
// the whole recipe.
class Lines {
 public:
  explicit Lines(std::vector<std::string>* out) : out_(out) {}
  void add(const LineBuilder& line) {
    std::string text;
    if (error_.empty() && line.finish(&text, &error_)) out_->push_back(std::move(text));
  }
  bool finish(std::string* error) {
    if (error_.empty()) return true;
    out_->clear();
    *error = error_;
    return false;
  }

 private:
  std::vector<std::string>* out_;
  std::string error_;
};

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

void fallback(const PathPieces& p, TemporaryNames* names, Lines* lines) {
  const std::string input = cat(p.dir, p.base, p.extension);
  names->reserve(p.dir, p.base + p.extension);
  const std::string tmp =
      cat(p.dir, p.short_name, names->free_extension(p.dir, p.short_name, ".TMP"));
  lines->add(program(p, "NKF").text(" <").name(input).text(" >").name(tmp));
  lines->add(program(p, "DOCPAK").text(" /0 ").name(tmp).text(" >NUL"));
  lines->add(del(tmp));
}

void text(const PathPieces& p, TemporaryNames* names, Lines* lines) {
  const std::string input = cat(p.dir, p.base, p.extension);
  if (p.base == p.short_name) {
    lines->add(program(p, "DOCPAK").text(" ").name(input).text(" >NUL"));
    return;
  }
  names->reserve(p.dir, p.base + p.extension);
  const std::string copied =
      cat(p.dir, p.short_name, names->free_extension(p.dir, p.short_name, p.extension));
  lines->add(copy(input, copied));
  lines->add(program(p, "DOCPAK").text(" ").name(copied).text(" >NUL"));
  lines->add(del(copied));
}

void timetable(const PathPieces& p, Lines* lines) {
  lines->add(program(p, "RAILPAK").text(" ").name(cat(p.dir, p.base, p.extension)).text(" >NUL"));
}

void html(const PathPieces& p, TemporaryNames* names, Lines* lines) {
  const std::string input = cat(p.dir, p.base, p.extension);
  names->reserve(p.dir, p.base + p.extension);
  // HTM.TMP lies in the current directory, not in D.
  const std::string page = cat("HTM", names->free_extension("", "HTM", ".TMP"));
  const std::string tmp =
      cat(p.dir, p.short_name, names->free_extension(p.dir, p.short_name, ".TMP"));
  lines->add(program(p, "NKF").text(" <").name(input).text(" >").name(page));
  lines->add(program(p, "HTOX").text(" /C48 ").name(page).text(" >").name(tmp));
  lines->add(program(p, "DOCPAK").text(" /8 ").name(tmp).text(" >NUL"));
  lines->add(del(page));
  lines->add(del(tmp));
}

void bitmap(const PathPieces& p, TemporaryNames* names, Lines* lines) {
  const std::string input = cat(p.dir, p.base, p.extension);
  names->reserve(p.dir, p.base + p.extension);
  const std::string mono =
      cat(p.dir, p.short_name, names->free_extension(p.dir, p.short_name, ".MON"));
  lines->add(program(p, "MONOCUT").text(" ").name(input).text(" /O ").name(mono));
  lines->add(program(p, "PICPAK").text(" ").name(mono).text(" >NUL"));
  lines->add(del(mono));
}

// The picture converters leave their bitmap as D + base + ".BMP", a name the
// recipe cannot pass them. When a file of the user's lies there, the converter
// is run on a copy of the input whose base leaves a free bitmap name.
struct ConverterInput {
  std::string base;  // N, or the copy's base
  bool copied = false;
};

ConverterInput converter_input(const PathPieces& p, TemporaryNames* names, Lines* lines) {
  names->reserve(p.dir, p.base + p.extension);
  ConverterInput in;
  if (names->is_free(p.dir, p.base + ".BMP")) {
    in.base = p.base;
    names->reserve_made(p.dir, p.base + ".BMP");
  } else {
    in.base = names->numbered_base(p.dir, p.base, {p.extension, ".BMP"});
    in.copied = true;
    lines->add(copy(cat(p.dir, p.base, p.extension), cat(p.dir, in.base, p.extension)));
  }
  return in;
}

void gif(const PathPieces& p, TemporaryNames* names, Lines* lines) {
  const ConverterInput in = converter_input(p, names, lines);
  const std::string mono =
      cat(p.dir, p.short_name, names->free_extension(p.dir, p.short_name, ".MON"));
  lines->add(program(p, "PICLODE").text(" ").name(cat(p.dir, in.base, p.extension)).text(" >NUL"));
  lines->add(ren(cat(p.dir, in.base, ".BMP"), mono));
  lines->add(program(p, "MONOCUT").text(" /150 ").name(mono).text(" /O"));
  lines->add(program(p, "PICPAK").text(" ").name(mono).text(" >NUL"));
  lines->add(del(mono));
  if (in.copied) lines->add(del(cat(p.dir, in.base, p.extension)));
}

void jpeg(const PathPieces& p, TemporaryNames* names, Lines* lines) {
  const ConverterInput in = converter_input(p, names, lines);
  // With a short base and no copy the renaming keeps the converter's own file.
  const std::string bitmap =
      cat(p.dir, p.short_name,
          in.base == p.short_name ? ".BMP" : names->free_extension(p.dir, p.short_name, ".BMP"));
  const std::string mono =
      cat(p.dir, p.short_name, names->free_extension(p.dir, p.short_name, ".MON"));
  lines->add(program(p, "PHOLODE").text(" ").name(cat(p.dir, in.base, p.extension)).text(" >NUL"));
  lines->add(ren(cat(p.dir, in.base, ".BMP"), bitmap));
  lines->add(program(p, "MONOCUT").text(" ").name(bitmap).text(" /O ").name(mono).text(" /H"));
  lines->add(program(p, "PICPAK").text(" ").name(mono).text(" >NUL"));
  lines->add(del(bitmap));
  lines->add(del(mono));
  if (in.copied) lines->add(del(cat(p.dir, in.base, p.extension)));
}

}  // namespace

bool recipe_commands(Recipe recipe, const PathPieces& pieces, TemporaryNames* names,
                     std::vector<std::string>* out, std::string* error) {
  out->clear();
  Lines lines(out);
  switch (recipe) {
    case Recipe::none:
      break;
    case Recipe::fallback:
      fallback(pieces, names, &lines);
      break;
    case Recipe::text:
      text(pieces, names, &lines);
      break;
    case Recipe::timetable:
      timetable(pieces, &lines);
      break;
    case Recipe::html:
      html(pieces, names, &lines);
      break;
    case Recipe::bitmap:
      bitmap(pieces, names, &lines);
      break;
    case Recipe::gif:
      gif(pieces, names, &lines);
      break;
    case Recipe::jpeg:
      jpeg(pieces, names, &lines);
      break;
  }
  return lines.finish(error);
}

}  // namespace batch
