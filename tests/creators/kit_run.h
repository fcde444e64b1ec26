// End-to-end test support: a private copy of the kit, so that the scratch files
// of one test never meet another's, and a way to run its programs as a user
// would.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "src/dos/scratch_directory.h"
#include "tests/support/test_files.h"
#include "tests/support/run_program.h"

namespace creators::e2e {

using kit_test::Bytes;
using kit_test::exists;
using kit_test::read_bytes;
using kit_test::write_file;

using kit_test::RunResult;

class KitCopy {
 public:
  // dir_name: the kit directory's name inside its temporary directory.
  explicit KitCopy(const std::string& dir_name = "KIT");

  // The kit directory, with its trailing "/": P of the command lines.
  const std::string& dir() const { return dir_; }

  // Runs PROGRAM of this kit with args in the working directory cwd. Every
  // command line it runs is logged (see lines()).
  RunResult run(const std::string& program, const std::vector<std::string>& args, const std::string& cwd);

  // Where the programs make their private scratch folders.
  std::string runs() const { return root_ / "runs"; }

  // The command lines of the last run, in order, with the run's scratch folder
  // written as "S/".
  std::vector<std::string> lines() const;
  // The last file a command line fed to a program's standard input.
  Bytes last_input() const;

 private:
  dos::ScratchDirectory root_;
  std::string dir_;
  std::string log_;
};

}  // namespace creators::e2e
