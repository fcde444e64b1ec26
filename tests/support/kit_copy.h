// SPDX-License-Identifier: GPL-3.0-or-later
// A kit of its own for one end-to-end test, in a scratch folder that holds:
//   kit/   hard links to the built kit (copies where links cannot be made):
//          the programs write their scratch files (TELSO.SYS, R.---, NAME.COM)
//          beside themselves, so tests that run side by side must not share one;
//   docs/  the test's documents;
//   runs/  TMPDIR of every run, where the programs make their scratch folders;
//   state/ XDG_STATE_HOME of every run;
//   cache/ XDG_CACHE_HOME of every run.
// A run gets a small environment of the test's own, never the caller's
// COMSPEC, registry or port.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "src/dos/scratch_directory.h"
#include "tests/support/command_log.h"
#include "tests/support/run_program.h"
#include "tests/support/test_files.h"

namespace kit_test {

// How a run carries out the command lines its programs run.
enum class CommandLines {
  // Through the logging COMSPEC (logging_comspec.cc), which writes each line
  // down and hands it on to the kit's COMMAND.
  logged,
  // In the calling program, COMSPEC unset, as a user's kit does by default.
  in_process,
};

// What a run of a program of the kit gives back.
struct KitRunResult : RunResult {
  // Every command line the logging COMSPEC was given, in order, with the run's
  // scratch folder written as "S/"; empty with CommandLines::in_process.
  std::vector<LoggedLine> logged;
  // The last file a logged line fed to its program's standard input.
  Bytes last_input;

  // The lines of `logged` alone.
  std::vector<std::string> lines() const;
};

class KitCopy {
 public:
  // Throws when the scratch folder or the copy of the kit cannot be made.
  explicit KitCopy(CommandLines lines = CommandLines::logged, const std::string& kit_name = "kit");

  const dos::ScratchDirectory& scratch() const { return root_; }
  const std::string& root() const { return root_.path(); }
  std::string dir() const { return root_ / kit_name_; }
  std::string program(const std::string& name) const { return dir() + "/" + name; }
  std::string docs() const { return root_ / "docs"; }
  std::string runs() const { return root_ / "runs"; }

  // Empty when every program named (by its DOS name) has been built; else
  // "not built yet: " and the missing ones.
  std::string missing_programs(const std::vector<std::string>& names) const;
  // Puts the program at `path` in the place of the kit's program `name`.
  bool replace_program(const std::string& name, const std::string& path) const;

  // Files and folders, relative to docs/.
  bool add_file(std::string_view relative, std::string_view contents) const;
  bool add_directory(std::string_view relative) const;
  // Copies a whole source folder into docs/ (the samples, for one).
  bool copy_tree(const std::string& from, std::string_view relative) const;
  bool read(std::string_view relative, std::string* contents) const;
  // The names under docs/ (relative, "/"-separated, directories marked with a
  // trailing "/"), in byte order, links not followed.
  std::vector<std::string> list() const;

  // The environment of a run: PATH, HOME and the sanitizers' options of this
  // process, TMPDIR=runs(), XDG_STATE_HOME=root()/state and
  // XDG_CACHE_HOME=root()/cache (the runs' journals, records and scratch
  // folders stay the test's), the COMSPEC of the CommandLines given, and
  // `more` ("NAME=value") in place of any entry of the same name.
  std::vector<std::string> environment(const std::vector<std::string>& more = {}) const;
  // Runs the kit's PROGRAM with `args` in the folder `cwd` (empty: root()).
  KitRunResult run(const std::string& program, const std::vector<std::string>& args,
                   const std::string& cwd = "", const std::vector<std::string>& more = {}) const;

  // The text with every scratch folder of a run written as "S/".
  std::string with_scratch_as_s(const std::string& text) const;

 private:
  dos::ScratchDirectory root_;
  CommandLines lines_;
  std::string kit_name_;
};

}  // namespace kit_test
