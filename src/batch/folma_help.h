// SPDX-License-Identifier: GPL-3.0-or-later
// What --help tells about FOLMA and FOLMA&TX.
#pragma once

#include <span>
#include <string>

#include "src/batch/recipes.h"
#include "src/common/program_help.h"

namespace batch {

// FOLMA's help, whose list of extensions is made from the recipe table; its
// statuses, and FOLMA&TX's, from the kit's exit statuses.
const common::ProgramHelp& folma_help();
const common::ProgramHelp& folma_tx_help();

// ".TXT, .MD and .MARKDOWN texts, .HTM and .HTML pages, ...": the extensions
// the recipes take, by family in the help's order, each family's in the
// order of the recipes.
std::string extension_list(std::span<const RecipeEntry> recipes);

}  // namespace batch
