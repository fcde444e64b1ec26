// SPDX-License-Identifier: GPL-3.0-or-later
// The PICPAK program.
#include "src/common/program_help.h"
#include "src/creators/creator_main.h"
#include "src/creators/picpak.h"

namespace {

// What --help tells about the program.
const common::ProgramHelp kHelp{
    "PICPAK", "PICPAK FILE",
    "Makes bitmap viewer add-ins of the monochrome bitmap FILE (FILE.bmp when FILE\n"
    "has no extension): one add-in for every page, NAME0.adi, NAME1.adi, ...\n"
    "beside it. MONOCUT makes such a bitmap of any other.\n",
    ""};

}  // namespace

int main(int argc, char** argv) { return creators::creator_main(argc, argv, kHelp, creators::picpak::run); }
