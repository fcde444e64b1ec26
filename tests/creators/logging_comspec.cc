// A command processor for the end-to-end tests: appends each command line it is
// given to the file $KIT_TEST_LOG, keeps a copy of the file a line feeds to its
// program's standard input ("<FILE", as the packer run has it) beside the log,
// and hands the line on to the real COMMAND ($KIT_TEST_COMMAND).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  const char* log = std::getenv("KIT_TEST_LOG");
  const char* command = std::getenv("KIT_TEST_COMMAND");
  if (argc != 3 || log == nullptr || command == nullptr) {
    std::fprintf(stderr, "logging_comspec: needs /C LINE, KIT_TEST_LOG and KIT_TEST_COMMAND\n");
    return 127;
  }
  const std::string line = argv[2];
  std::ofstream(log, std::ios::app) << line << '\n';
  if (std::size_t lt = line.find(" <"); lt != std::string::npos) {
    std::string input = line.substr(lt + 2, line.find(' ', lt + 2) - lt - 2);
    if (input.size() >= 2 && input.front() == '"') input = input.substr(1, input.size() - 2);
    std::error_code ec;
    std::filesystem::copy_file(input, std::string(log) + ".input",
                               std::filesystem::copy_options::overwrite_existing, ec);
  }
  execl(command, command, argv[1], argv[2], static_cast<char*>(nullptr));
  std::perror("logging_comspec: COMMAND");
  return 127;
}
