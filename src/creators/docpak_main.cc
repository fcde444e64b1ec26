// SPDX-License-Identifier: GPL-3.0-or-later
// The DOCPAK program.
#include "src/common/program_help.h"
#include "src/creators/creator_main.h"
#include "src/creators/docpak.h"

namespace {

// What --help tells about the program.
const common::ProgramHelp kHelp{
    "DOCPAK", "DOCPAK [/N] FILE",
    "Makes text reader add-ins of FILE, a Shift-JIS text (FILE.txt when FILE has no\n"
    "extension): one add-in for every 28000 bytes, NAME00.adi, NAME01.adi, ...\n"
    "beside it. Their title is the file's name unless /N is given.\n",
    "  /N         the title is the line that starts at byte N of the file\n"
    "             (N one character: /0 the first line, /8 what HTOX puts first)\n"};

}  // namespace

// Hands the help text and docpak::run to creator_main, whose result is the exit status. The run
// gets its arguments already expanded, and is not entered when a help or version request was
// answered.
int main(int argc, char** argv) { return creators::creator_main(argc, argv, kHelp, creators::docpak::run); }
