// The command runner: every copy, rename, deletion and program start of the kit
// is one command line handed to the command processor.
#pragma once

#include <string>
#include <string_view>

namespace common {

// Runs command lines through one command processor, looked up at the first line
// and kept for the rest: a creator runs six lines per add-in, and searching PATH
// for COMMAND each time would cost more than the lines themselves.
//
// The processor is $COMSPEC when set; else COMMAND found as find_program finds it
// (along PATH, then this program's directory). It is started with the two
// arguments "/C" and the line, directly, never through a shell.
class CommandProcessor {
 public:
  // Waits for the line to finish and returns its exit status (128 + the signal
  // when a signal ended it). When no processor can be started, one line says so
  // on standard error and the status is 127.
  int run(std::string_view line);

 private:
  std::string path_;  // empty until found
};

// One line through a processor looked up for it alone.
int run_command(std::string_view line);

}  // namespace common
