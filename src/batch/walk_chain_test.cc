// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/batch/walk_chain.h"

#include <gtest/gtest.h>

namespace batch {
namespace {

// Checks that a chain comes back unchanged from its text, whatever blanks, backslashes or shell
// signs its names hold, and that empty lines are dropped.
TEST(WalkChain, RoundTripsDirectoriesWithBlanksAndBackslashes) {
  const std::vector<std::string> chain = {"/HOME/U/MY DOCS", "C:\\DOC\\SUB", "REL/A;B&C"};
  EXPECT_EQ(parse_walk_chain(format_walk_chain(chain)), chain);
  EXPECT_TRUE(parse_walk_chain("").empty());
  EXPECT_EQ(parse_walk_chain("\nA\n\nB\n"), (std::vector<std::string>{"A", "B"}));
}

}  // namespace
}  // namespace batch
