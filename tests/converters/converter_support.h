// SPDX-License-Identifier: GPL-3.0-or-later
// What the converters' end-to-end tests share: the kit's programs by name, the
// corpus folders, golden checksums, beside the kit's common test support.
#pragma once

#include <string>
#include <vector>

#include "src/dos/scratch_directory.h"
#include "tests/support/corpus.h"
#include "tests/support/run_program.h"
#include "tests/support/test_files.h"

namespace conv_test {

using kit_test::corpus_files;
using kit_test::corpus_path;
using kit_test::exists;
using kit_test::input_from;
using kit_test::read_file;
using kit_test::run_program;
using kit_test::RunResult;
using kit_test::write_file;

// The kit's program by its DOS name, e.g. kit_program("NKF").
std::string kit_program(const std::string& name);

// FNV-1a, 64 bits, as 16 hex digits: the golden checksums of the tests.
std::string checksum(const std::string& bytes);

}  // namespace conv_test
