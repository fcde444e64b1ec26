// Runs a program of the kit the way the command processor would, for end-to-end
// tests: standard input from a file, standard output and error captured.
#pragma once

#include <string>
#include <vector>

#include "dos/scratch_directory.h"

namespace conv_test {

struct Outcome {
  int status = -1;  // exit status, or -1 when the program did not exit normally
  std::string out;
  std::string err;
};

// argv[0] is the program's path. stdin_path empty means /dev/null.
Outcome run_program(const std::vector<std::string>& argv, const std::string& stdin_path = "");

// The kit's program by its DOS name, e.g. kit_program("NKF").
std::string kit_program(const std::string& name);

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);
bool exists(const std::string& path);
std::vector<std::string> corpus_files(const std::string& folder);

// FNV-1a, 64 bits, as 16 hex digits: the golden checksums of the tests.
std::string checksum(const std::string& bytes);

}  // namespace conv_test
