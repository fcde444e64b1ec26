// SPDX-License-Identifier: GPL-3.0-or-later
// A program for the COMMAND tests: prints the last component of the name it was
// started by, then its expanded arguments, one per line. "--stdin" copies its
// standard input after them; "--exit=N" ends it with status N; "--kill" ends it
// by SIGTERM.
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

#include "src/common/argument_expansion.h"

int main(int argc, char** argv) {
  const std::string self = argv[0];
  std::cout << self.substr(self.find_last_of('/') + 1) << '\n';
  int status = 0;
  for (const std::string& arg : common::expand_arguments(argc, argv)) {
    if (arg == "--stdin") {
      std::cout << std::cin.rdbuf();
    } else if (arg.rfind("--exit=", 0) == 0) {
      status = std::atoi(arg.c_str() + 7);
    } else if (arg == "--kill") {
      std::cout.flush();
      std::raise(SIGTERM);
    } else {
      std::cout << arg << '\n';
    }
  }
  return status;
}
