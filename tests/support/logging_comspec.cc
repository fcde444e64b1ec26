// SPDX-License-Identifier: GPL-3.0-or-later
// A COMSPEC for the end-to-end tests: appends the command line it is given to
// the log file $KIT_TEST_LOG, then becomes the real command processor
// $KIT_TEST_COMMAND with the same arguments.
//
// Each entry is "<id>\t<parent id>\t<line>\n". The id is this process's; the
// parent id is the id of the logged line whose program issued this line (handed
// down in $KIT_TEST_LOG_PARENT), empty for the first program. So a test can
// tell the batch builder's own lines from those of the creators it started.
//
// With $KIT_TEST_INPUT set, the file a line feeds to its program's standard
// input ("<FILE", as the packer run has it) is copied there first.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "src/dos/file.h"

namespace {

void copy_input(const std::string& line, const char* copy) {
  const std::size_t lt = line.find(" <");
  if (copy == nullptr || lt == std::string::npos) return;
  std::string input = line.substr(lt + 2, line.find(' ', lt + 2) - lt - 2);
  if (input.size() >= 2 && input.front() == '"') input = input.substr(1, input.size() - 2);
  std::error_code ec;
  std::filesystem::copy_file(input, copy, std::filesystem::copy_options::overwrite_existing, ec);
}

}  // namespace

int main(int argc, char** argv) {
  const char* log = std::getenv("KIT_TEST_LOG");
  const char* command = std::getenv("KIT_TEST_COMMAND");
  if (log == nullptr || command == nullptr || argc < 1) {
    std::cerr << "logging_comspec: KIT_TEST_LOG and KIT_TEST_COMMAND must be set" << std::endl;
    return 127;
  }
  const char* parent = std::getenv("KIT_TEST_LOG_PARENT");
  const std::string id = std::to_string(getpid());
  const std::string line = argc > 2 ? argv[2] : "";
  const std::string entry = id + "\t" + (parent != nullptr ? parent : "") + "\t" + line + "\n";
  dos::File file;
  std::string error;
  if (!dos::open_file(log, dos::OpenMode::append, &file, &error) ||
      !file.write_all(entry.data(), entry.size()) || !file.close()) {
    std::cerr << "logging_comspec: " << error << std::endl;
    return 127;
  }
  copy_input(line, std::getenv("KIT_TEST_INPUT"));
  setenv("KIT_TEST_LOG_PARENT", id.c_str(), 1);
  argv[0] = const_cast<char*>(command);
  execv(command, argv);
  std::cerr << "logging_comspec: cannot start " << command << std::endl;
  return 127;
}
