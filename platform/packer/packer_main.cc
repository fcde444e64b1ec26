// SPDX-License-Identifier: GPL-3.0-or-later
// BASE.DAT, the add-in packer.
#include <iostream>
#include <string>
#include <vector>

#include "platform/packer/packer.h"

int main(int argc, char** argv) {
  // Leaves out the program's name, so run() finds the image name in args[0].
  const std::vector<std::string> args(argv + 1, argv + argc);
  return packer::run(args, std::cin, std::cout, std::cerr);
}
