// SPDX-License-Identifier: GPL-3.0-or-later
// The command lines of the batch builders in an end-to-end test: the pieces of
// path they spell, and their own lines among all that a run logged.
#pragma once

#include <string>
#include <vector>

#include "tests/support/kit_copy.h"

// A kit of the test's own in `tree`; the test fails, saying which, when a
// program it names has not been built.
#define REQUIRE_TREE(tree, ...)                                                          \
  kit_test::KitCopy tree;                                                                \
  if (const std::string missing = tree.missing_programs(__VA_ARGS__); missing.empty()) { \
  } else                                                                                 \
    FAIL() << missing

namespace batch_test {

// The upper-cased forms the batch builders put into their command lines.
std::string kit_piece(const kit_test::KitCopy& tree);     // P
std::string walked_piece(const kit_test::KitCopy& tree);  // D of a file that a descent into docs/ found
std::string given_piece(const kit_test::KitCopy& tree);   // D of a file in docs/ given as an argument

// The text with {P} (the kit), {D} (the documents folder as a descent names it)
// and {G} (as an argument names it) filled in.
std::string fill(std::string text, const kit_test::KitCopy& tree);
std::vector<std::string> fill(const std::vector<std::string>& lines, const kit_test::KitCopy& tree);

// The lines that the batch builders themselves ran: those of the first process
// and of every process that a descent line started.
std::vector<std::string> builder_lines(const kit_test::KitRunResult& run, const std::string& kit_piece);

}  // namespace batch_test
