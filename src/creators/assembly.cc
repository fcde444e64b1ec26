// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/creators/assembly.h"

#include <string>

#include "src/common/line_builder.h"
#include "src/creators/names.h"
#include "src/creators/open_or_report.h"
#include "src/dos/file.h"
#include "src/dos/made_files.h"
#include "src/dos/path.h"
#include "src/dos/run_folder.h"
#include "src/dos/signal_cleanup.h"

namespace creators {
namespace {

// The command lines of one assembly, built whole before anything is touched,
// so that a name the command processor cannot be given stops the run cleanly.
struct CommandLines {
  std::string copy_template;
  std::string copy_packer;
  std::string run_packer;
  std::string delete_packer;
  std::string delete_answers;
  std::string delete_intermediate;
  std::string rename_addin;  // empty when the intermediate has the output's base
};

// Where the scratch files of an assembly lie: in the run's own folder S.
struct ScratchNames {
  std::string answers;  // S + "R.---"
  std::string packer;   // S + NAME.COM
  std::string run;      // S + NAME, the packer copy as the run line names it
};

ScratchNames scratch_names(dos::RunFolder& scratch, const CreatorKind& kind) {
  ScratchNames names;
  names.answers = scratch.file("R.---");
  names.packer = scratch.file(std::string(kind.program) + ".COM");
  names.run = scratch.path() + std::string(kind.program);
  return names;
}

bool build_lines(const std::string& p, const ScratchNames& s, const CreatorKind& kind, const std::string& i,
                 const std::string& output, CommandLines* lines, std::ostream& err) {
  using common::LineBuilder;
  std::string error;
  if (LineBuilder()
          .text("COPY ")
          .name(p + std::string(kind.template_name))
          .text(" ")
          .name(i)
          .text(" >NUL")
          .finish(&lines->copy_template, &error) &&
      LineBuilder()
          .text("COPY ")
          .name(p + "BASE.DAT")
          .text(" ")
          .name(s.packer)
          .text(" >NUL")
          .finish(&lines->copy_packer, &error) &&
      LineBuilder().name(s.run).text(" ").name(i).text(" <").name(s.answers).text(" >NUL").finish(
          &lines->run_packer, &error) &&
      LineBuilder().text("DEL ").name(s.packer).text(" >NUL").finish(&lines->delete_packer, &error) &&
      LineBuilder().text("DEL ").name(s.answers).text(" >NUL").finish(&lines->delete_answers, &error) &&
      LineBuilder().text("DEL ").name(i).text(" >NUL").finish(&lines->delete_intermediate, &error) &&
      (i + ".adi" == output || LineBuilder()
                                   .text("REN ")
                                   .name(i + ".adi")
                                   .text(" ")
                                   .name(output.substr(dos::directory_part_length(output)))
                                   .text(" >NUL")
                                   .finish(&lines->rename_addin, &error))) {
    return true;
  }
  err << error << '\n';
  return false;
}

// The intermediate name: the output base, or, when anything at all lies under
// that name (a file of the user's, a link), the first free base + "~k" whose
// add-in name is free too. The packer's add-in is then renamed to the output
// name, so the add-in keeps its name and no file the run did not make is
// overwritten or deleted.
bool free_intermediate(const std::string& base, std::string* intermediate, std::ostream& err) {
  if (!dos::anything_at(base)) {
    *intermediate = base;
    return true;
  }
  for (int k = 1; k < 1000; ++k) {
    const std::string candidate = base + "~" + std::to_string(k);
    if (!dos::anything_at(candidate) && !dos::anything_at(candidate + ".adi")) {
      *intermediate = candidate;
      return true;
    }
  }
  err << base << ":no free name for the template copy.\n";
  return false;
}

// The answer file is read line by line, so a line end inside the title line
// (a file name can hold one) would add answers of its own: another viewer,
// another extension, and the packer would write over a file of that name.
bool title_fits_answer_file(std::string_view title_line, std::ostream& err) {
  if (title_line.find_first_of("\r\n") == std::string_view::npos) return true;
  err << "cannot write a title holding a line end into the answer file: ";
  for (char c : title_line) {
    if (c == '\r')
      err << "\\x0D";
    else if (c == '\n')
      err << "\\x0A";
    else
      err << c;
  }
  err << '\n';
  return false;
}

// COPY keeps the template's permission bits, so the copy of a template that is
// installed read-only (mode 0444) is read-only too; the copy is this run's own
// file, so its owner may write it.
bool make_copy_writable(const std::string& intermediate, std::ostream& err) {
  dos::File file;
  unsigned mode = 0;
  if (!open_or_report(intermediate, dos::OpenMode::read, &file, err)) return false;
  if (!file.permissions(&mode) || ((mode & 0200) == 0 && !file.set_permissions(mode | 0200))) {
    err << intermediate << ":Can't fileopen.\n";
    return false;
  }
  return true;
}

bool patch_regions(const std::string& intermediate, std::span<const RegionBytes> regions, std::ostream& err) {
  if (!make_copy_writable(intermediate, err)) return false;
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

AddinOutcome assemble_addin(const Context& context, const CreatorKind& kind, std::string_view input_name,
                            std::string_view suffix, std::string_view title_line,
                            std::span<const RegionBytes> regions) {
  std::ostream& err = *context.err;
  const std::string base = output_base(input_name, suffix);
  const std::string output = base + ".adi";
  const ScratchNames s = scratch_names(*context.scratch, kind);

  std::string intermediate;
  CommandLines lines;
  if (!title_fits_answer_file(title_line, err) || !free_intermediate(base, &intermediate, err) ||
      !build_lines(context.program_directory, s, kind, intermediate, output, &lines, err)) {
    return AddinOutcome::fatal;
  }

  // Names are found case-blind, so an earlier add-in may stand under several
  // spellings of this one name: all of them go (a link of that name too, never
  // what it leads to).
  std::string ignored;
  while (dos::anything_at(output) && !dos::is_directory(output) && dos::delete_file(output, &ignored)) {
  }

  // The template copy is the run's own from here on: it goes when the run stops,
  // on an error as on a signal.
  const dos::RemoveOnSignal copy_entry(dos::creation_path(intermediate), dos::RemoveOnSignal::Kind::file);
  // Recorded before they are made, so that a later run removes what a kill
  // leaves of them (the packer's add-in too, while it bears the copy's name).
  std::vector<std::string> temporaries = {intermediate};
  if (!lines.rename_addin.empty()) temporaries.push_back(intermediate + ".adi");
  std::string unrecorded;
  if (context.journal != nullptr) context.journal->about_to_make(temporaries, &unrecorded);
  context.runner->run(lines.copy_template);
  if (context.journal != nullptr) context.journal->now_made({intermediate});
  if (!patch_regions(intermediate, regions, err) || !write_answers(s.answers, title_line, kind.viewer, err)) {
    context.runner->run(lines.delete_intermediate);
    if (context.journal != nullptr) context.journal->all_gone();
    return AddinOutcome::fatal;
  }
  if (context.journal != nullptr) context.journal->now_made({intermediate});
  context.runner->run(lines.copy_packer);
  // Without its packer copy the run line would find no program (or, named along
  // PATH, some other one).
  if (dos::file_exists(s.packer)) context.runner->run(lines.run_packer);
  context.runner->run(lines.delete_packer);
  context.runner->run(lines.delete_answers);
  context.runner->run(lines.delete_intermediate);
  if (!lines.rename_addin.empty() && dos::file_exists(intermediate + ".adi")) {
    dos::FileVersion packed, renamed;
    const bool known = dos::file_version(intermediate + ".adi", &packed);
    context.runner->run(lines.rename_addin);
    // The packer told the run of its add-in under the intermediate name; the
    // renaming keeps the file as it was, and the run is told its new name.
    std::string error;
    if (known && dos::file_version(output, &renamed) && renamed == packed &&
        !dos::record_made_file(output, &error)) {
      dos::delete_file(output, &ignored);
      err << error << '\n';
    }
  }

  if (context.journal != nullptr) context.journal->all_gone();
  // The packer's status says nothing reliable; the add-in itself does.
  if (!dos::file_exists(output)) {
    err << output << ":add-in not made.\n";
    return AddinOutcome::not_made;
  }
  return AddinOutcome::made;
}

}  // namespace creators
