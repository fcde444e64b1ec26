// SPDX-License-Identifier: GPL-3.0-or-later
// The corpus: real-world files made by other people, kept outside the project
// in KIT_CORPUS_DIR. A user's clone has none, so a test that reads it begins
// with KIT_TEST_NEEDS_CORPUS() and carries "Corpus" in its name: it is then
// labelled "corpus" and reported skipped, with the reason, when the folder is
// not there.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kit_test {

// KIT_CORPUS_DIR + "/" + relative.
std::string corpus_path(const std::string& relative);
// The regular files of a corpus folder, sorted.
std::vector<std::string> corpus_files(const std::string& folder);
// Empty when the corpus is there, else why the tests that read it cannot run.
std::string corpus_missing();

}  // namespace kit_test

#define KIT_TEST_NEEDS_CORPUS()                                  \
  do {                                                           \
    const std::string kit_test_why = kit_test::corpus_missing(); \
    if (!kit_test_why.empty()) GTEST_SKIP() << kit_test_why;     \
  } while (0)
