// A COMSPEC for the end-to-end tests: appends the command line it is given to
// the log file $BATCH_LOG, then becomes the real command processor
// $BATCH_COMMAND with the same arguments.
//
// Each entry is "<id>\t<parent id>\t<line>\n". The id is this process's; the
// parent id is the id of the logged line whose program issued this line (handed
// down in $BATCH_LOG_PARENT), empty for the first program. So the test can tell
// the batch builder's own lines from those of the creators it started.
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "dos/file.h"

int main(int argc, char** argv) {
  const char* log = std::getenv("BATCH_LOG");
  const char* command = std::getenv("BATCH_COMMAND");
  if (log == nullptr || command == nullptr || argc < 1) {
    std::cerr << "log_comspec: BATCH_LOG and BATCH_COMMAND must be set" << std::endl;
    return 127;
  }
  const char* parent = std::getenv("BATCH_LOG_PARENT");
  const std::string id = std::to_string(getpid());
  const std::string entry =
      id + "\t" + (parent != nullptr ? parent : "") + "\t" + (argc > 2 ? argv[2] : "") + "\n";
  dos::File file;
  std::string error;
  if (!dos::open_file(log, dos::OpenMode::append, &file, &error) ||
      !file.write_all(entry.data(), entry.size()) || !file.close()) {
    std::cerr << "log_comspec: " << error << std::endl;
    return 127;
  }
  setenv("BATCH_LOG_PARENT", id.c_str(), 1);
  argv[0] = const_cast<char*>(command);
  execv(command, argv);
  std::cerr << "log_comspec: cannot start " << command << std::endl;
  return 127;
}
