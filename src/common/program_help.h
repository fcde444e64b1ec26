// SPDX-License-Identifier: GPL-3.0-or-later
// --help and --version, answered the same way by every program of the kit.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace common {

// What --help tells about one program.
struct ProgramHelp {
  std::string_view name;         // as a user types it: "FOLMA&TX"
  std::string_view usage;        // one or more lines, each "NAME ARGUMENTS"
  std::string_view description;  // what the program does, lines ending in "\n"
  std::string_view options;      // "  OPTION  what it does\n" lines; may be empty
};

// The whole text that --help prints.
std::string help_text(const ProgramHelp& help);

// The words of `text` (parted by blanks and line ends) in lines of at most
// `width` characters, each ending in "\n", as many words on a line as fit; a
// word longer than `width` stands on a line of its own. For the part of a
// description that is made from a table.
std::string wrap_words(std::string_view text, std::size_t width);

// What one exit status of a program means ("without a PATH").
struct StatusMeaning {
  int status;
  std::string_view meaning;
};

// The help's sentence of exit statuses: "It ends with status 0 when all went
// well, 1 without a PATH, 2 when any did not.", in the order given.
std::string status_sentence(std::span<const StatusMeaning> statuses);

// The one line that --version prints: "NAME (VESKAN kit) VERSION\n".
std::string version_line(std::string_view name);

enum class StandardOption { none, help, version };

// Which of the two the command line asks for: only a first argument that is
// exactly "--help" or "--version" does.
StandardOption standard_option(int argc, const char* const* argv);

// When the first argument is exactly "--help" or "--version", prints the help or
// the version line on standard output and gives the status to end with: 0, or 1
// with a message on standard error when standard output cannot be written.
// Otherwise gives nothing, and the program goes on as it would without this: any
// other word, also "--help" in a later place, keeps its ordinary meaning.
std::optional<int> answer_help_or_version(int argc, const char* const* argv, const ProgramHelp& help);

}  // namespace common
