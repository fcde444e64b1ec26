// SPDX-License-Identifier: GPL-3.0-or-later
// The RAILPAK program.
#include "src/common/program_help.h"
#include "src/creators/creator_main.h"
#include "src/creators/railpak.h"

namespace {

// What --help tells about the program.
const common::ProgramHelp kHelp{
    "RAILPAK", "RAILPAK FILE",
    "Makes a timetable add-in NAME.adi of the timetable source FILE (FILE.tbl when\n"
    "FILE has no extension), beside it.\n",
    ""};

}  // namespace

int main(int argc, char** argv) { return creators::creator_main(argc, argv, kHelp, creators::railpak::run); }
