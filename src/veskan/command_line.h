// SPDX-License-Identifier: GPL-3.0-or-later
// veskan's command line: a subcommand, its options and its folders or
// documents, in the GNU manner ("--port DEV" or "--port=DEV", "--" ends the
// options).
#pragma once

#include <string>
#include <vector>

namespace veskan {

enum class Subcommand { sync, status, history, forget, ports, preview };

struct CommandLine {
  Subcommand subcommand = Subcommand::sync;
  std::string organiser = "default";
  bool organiser_given = false;  // false: VESKAN_ORGANISER's, else "default"
  std::string port;  // empty: KOMDRV_PORT, else the only port found
  bool all = false;
  bool dry_run = false;
  long max_addins = 20;
  std::string output;              // preview's -o FILE; empty: standard output
  std::vector<std::string> paths;  // folders, or forget's documents
};

// The words after the program's name. False with *error (one line, without
// the program's name) when they make no command line of veskan's.
bool read_command_line(const std::vector<std::string>& words, CommandLine* line, std::string* error);

}  // namespace veskan
