// The command runner: every copy, rename, deletion and program start of the kit
// is one command line handed to the command processor.
#pragma once

#include <string_view>

namespace common {

// Starts the command processor with the two arguments "/C" and `line`, waits for
// it, and returns its exit status (128 + the signal when a signal ended it). The
// processor is $COMSPEC when set; else COMMAND found as find_program finds it
// (along PATH, then this program's directory). It is started
// directly, never through a shell. When no processor can be started, one line
// says so on standard error and the status is 127.
int run_command(std::string_view line);

}  // namespace common
