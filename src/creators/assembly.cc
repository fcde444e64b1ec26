#include "creators/assembly.h"

#include <string>

#include "common/line_builder.h"
#include "creators/names.h"
#include "creators/open_or_report.h"
#include "dos/file.h"

namespace creators {
namespace {

// The six command lines of one assembly, built whole before anything is touched,
// so that a name the command processor cannot be given stops the run cleanly.
struct CommandLines {
  std::string copy_template;
  std::string copy_packer;
  std::string run_packer;
  std::string delete_packer;
  std::string delete_answers;
  std::string delete_intermediate;
};

std::string packer_copy(const std::string& p, const CreatorKind& kind) {
  return p + std::string(kind.program) + ".COM";
}

bool build_lines(const std::string& p, const CreatorKind& kind, const std::string& i,
                 CommandLines* lines, std::ostream& err) {
  const std::string answers = p + "R.---";
  const std::string packer = packer_copy(p, kind);
  using common::LineBuilder;
  std::string error;
  if (LineBuilder()
          .text("COPY ").name(p + std::string(kind.template_name)).text(" ").name(i).text(" >NUL")
          .finish(&lines->copy_template, &error) &&
      LineBuilder()
          .text("COPY ").name(p + "BASE.DAT").text(" ").name(packer).text(" >NUL")
          .finish(&lines->copy_packer, &error) &&
      LineBuilder()
          .name(p + std::string(kind.program)).text(" ").name(i).text(" <").name(answers)
          .text(" >NUL")
          .finish(&lines->run_packer, &error) &&
      LineBuilder().text("DEL ").name(packer).text(" >NUL").finish(&lines->delete_packer, &error) &&
      LineBuilder().text("DEL ").name(answers).text(" >NUL").finish(&lines->delete_answers, &error) &&
      LineBuilder().text("DEL ").name(i).text(" >NUL").finish(&lines->delete_intermediate, &error)) {
    return true;
  }
  err << error << '\n';
  return false;
}

// The answer file is read line by line, so a line end inside the title line
// (a file name can hold one) would add answers of its own: another viewer,
// another extension, and the packer would write over a file of that name.
bool title_fits_answer_file(std::string_view title_line, std::ostream& err) {
  if (title_line.find_first_of("\r\n") == std::string_view::npos) return true;
  err << "cannot write a title holding a line end into the answer file: ";
  for (char c : title_line) {
    if (c == '\r') err << "\\x0D";
    else if (c == '\n') err << "\\x0A";
    else err << c;
  }
  err << '\n';
  return false;
}

bool patch_regions(const std::string& intermediate, std::span<const RegionBytes> regions,
                   std::ostream& err) {
  dos::File file;
  if (!open_or_report(intermediate, dos::OpenMode::read_write, &file, err)) return false;
  for (const RegionBytes& region : regions) {
    if (!file.seek(region.offset) || !file.write_all(region.bytes.data(), region.bytes.size())) {
      err << intermediate << ":Can't write.\n";
      return false;
    }
  }
  if (!file.close()) {
    err << intermediate << ":Can't write.\n";
    return false;
  }
  return true;
}

bool write_answers(const std::string& path, std::string_view title_line, std::string_view viewer,
                   std::ostream& err) {
  dos::File file;
  if (!open_or_report(path, dos::OpenMode::create, &file, err)) return false;
  // The answer file is a DOS text file: each line ends with CR LF.
  std::string text(title_line);
  text += "\r\n";
  text += viewer;
  text += "\r\nadi\r\ny\r\n";
  if (!file.write_all(text.data(), text.size()) || !file.close()) {
    err << path << ":Can't write.\n";
    return false;
  }
  return true;
}

}  // namespace

Outcome assemble_addin(const Context& env, const CreatorKind& kind,
                       std::string_view input_name, std::string_view suffix,
                       std::string_view title_line, std::span<const RegionBytes> regions) {
  std::ostream& err = *env.err;
  const std::string intermediate = output_base(input_name, suffix);
  const std::string output = intermediate + ".adi";
  const std::string& p = env.program_directory;

  CommandLines lines;
  if (!build_lines(p, kind, intermediate, &lines, err) ||
      !title_fits_answer_file(title_line, err)) {
    return Outcome::fatal;
  }

  // Names are found case-blind, so an earlier add-in may stand under several
  // spellings of this one name: all of them go.
  std::string ignored;
  while (dos::file_exists(output) && dos::delete_file(output, &ignored)) {
  }

  env.runner->run(lines.copy_template);
  if (!patch_regions(intermediate, regions, err)) return Outcome::fatal;
  if (!write_answers(p + "R.---", title_line, kind.viewer, err)) return Outcome::fatal;
  env.runner->run(lines.copy_packer);
  // Without its packer copy the run line would name the creator itself, which
  // would take the intermediate file for its input and start over, endlessly.
  if (dos::file_exists(packer_copy(p, kind))) env.runner->run(lines.run_packer);
  env.runner->run(lines.delete_packer);
  env.runner->run(lines.delete_answers);
  env.runner->run(lines.delete_intermediate);

  // The packer's status says nothing reliable; the add-in itself does.
  if (!dos::file_exists(output)) {
    err << output << ":add-in not made.\n";
    return Outcome::not_made;
  }
  return Outcome::made;
}

}  // namespace creators
