// SPDX-License-Identifier: GPL-3.0-or-later
// What --help tells about each program of the kit and its tools.
#pragma once

#include "src/common/program_help.h"

namespace common::help {

extern const ProgramHelp telsod;
extern const ProgramHelp telsop;
extern const ProgramHelp docpak;
extern const ProgramHelp railpak;
extern const ProgramHelp picpak;
extern const ProgramHelp folma;
extern const ProgramHelp folma_tx;
extern const ProgramHelp veskan;
extern const ProgramHelp telso;
extern const ProgramHelp command;
extern const ProgramHelp adddrv;
extern const ProgramHelp deldrv;
extern const ProgramHelp komdrv;
extern const ProgramHelp nkf;
extern const ProgramHelp htox;
extern const ProgramHelp monocut;
extern const ProgramHelp piclode;
extern const ProgramHelp pholode;
extern const ProgramHelp imglode;
extern const ProgramHelp doctox;
extern const ProgramHelp adi_inspect;

}  // namespace common::help
