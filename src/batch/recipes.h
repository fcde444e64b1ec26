// The conversion recipes: for one file argument, the command lines that turn it
// into add-ins beside it, in the order they run.
#pragma once

#include <string>
#include <vector>

#include "batch/dispatch.h"
#include "batch/path_pieces.h"
#include "batch/temporary_names.h"

namespace batch {

// The command lines of the recipe for the pieces of one file argument, with
// temporary names chosen through *names. False, with *error, when a name cannot
// be put into a command line; then nothing of the recipe may run.
bool recipe_commands(Recipe recipe, const PathPieces& pieces, TemporaryNames* names,
                     std::vector<std::string>* lines, std::string* error);

}  // namespace batch
