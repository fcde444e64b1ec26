// The batch builders FOLMA and FOLMA&TX: every argument is split into its
// pieces; a directory is walked by starting the builder again on its entries,
// a file is converted by its recipe and, in FOLMA&TX, the add-ins of its
// directory are then uploaded.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "batch/file_queries.h"
#include "common/command_runner.h"

namespace batch {

enum class Variant {
  folma,     // leaves the add-ins beside their documents
  folma_tx,  // uploads them after every file argument
};

// What the builder may ask about the files.
class BatchHost : public FileQueries {
 public:
  // Some entry of the directory dir (empty: the current one) matches the
  // wildcard pattern.
  virtual bool any_match(std::string_view dir, std::string_view pattern) = 0;
};

struct BuilderSetup {
  Variant variant = Variant::folma;
  std::string program_path;       // the program's own full path
  std::vector<std::string> walk;  // directories being walked above this process
};

// Prints the banner, handles every argument (already expanded) in turn and
// returns the exit status: 1 without an argument, else 0. Commands go to
// *runner (the descent's with the walk chain in its environment); messages go
// to *err.
int run_batch_builder(const BuilderSetup& setup, const std::vector<std::string>& arguments,
                      BatchHost* host, common::CommandRunner* runner, std::ostream* err);

}  // namespace batch
