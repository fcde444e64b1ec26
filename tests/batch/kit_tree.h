// A scratch tree for one end-to-end test: its own copy of the kit (hard links to
// build/kit, so that the creators' scratch files of parallel tests never meet),
// a documents folder, and a way to run a program of the kit there with the
// logging COMSPEC.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "src/dos/scratch_directory.h"
#include "tests/support/command_log.h"

namespace batch_test {

using kit_test::LoggedLine;

struct KitRun {
  int status = -1;
  std::string err;                // standard error of the whole run
  std::vector<LoggedLine> lines;  // every command line run, in order
};

class KitTree {
 public:
  KitTree();

  // Empty when the tree is usable; else why not (a missing program, for one).
  const std::string& problem() const { return problem_; }
  // The programs of the kit that the test needs, by DOS name; false, with the
  // missing ones in problem(), when one of them has not been built.
  bool has_programs(const std::vector<std::string>& names);
  // Puts the stand-in TELSO in place of the kit's.
  bool use_stand_in_telso();

  std::string root() const { return scratch_.path(); }
  std::string kit() const { return scratch_ / "kit"; }
  std::string docs() const { return scratch_ / "docs"; }
  // The upper-cased forms the batch builder puts into its command lines.
  std::string kit_piece() const;     // P
  std::string walked_piece() const;  // D of a file that a descent into docs/ found
  std::string given_piece() const;   // D of a file in docs/ given as an argument

  // Files and folders, relative to docs/.
  bool add_file(std::string_view relative, std::string_view contents) const;
  bool add_directory(std::string_view relative) const;
  // Copies a whole source folder into docs/ (the samples, for one).
  bool copy_tree(const std::string& from, std::string_view relative) const;
  bool read(std::string_view relative, std::string* contents) const;
  // The names under docs/ (relative, "/"-separated, directories marked with a
  // trailing "/"), in byte order, links not followed.
  std::vector<std::string> list() const;

  // Runs the kit program (FOLMA, FOLMA&TX) with these arguments, in the scratch
  // root as its current directory, with the extra environment entries.
  KitRun run(const std::string& program, const std::vector<std::string>& arguments,
             const std::vector<std::string>& environment = {}) const;
  // The same with a folder of the scratch tree ("docs", "docs/SUB") current.
  KitRun run_in(const std::string& relative, const std::string& program,
                const std::vector<std::string>& arguments,
                const std::vector<std::string>& environment = {}) const;

 private:
  dos::ScratchDirectory scratch_;
  std::string problem_;
};

// The lines that the batch builders themselves ran: those of the first process
// and of every process that a descent line started.
std::vector<std::string> builder_lines(const KitRun& run, const std::string& kit_piece);

}  // namespace batch_test
