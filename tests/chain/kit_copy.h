// A kit of its own for one test: TELSO writes TELSO.SYS and the batch builders
// their scratch files in the kit directory, so tests that run side by side must
// not share one.
#pragma once

#include <string>

namespace chain_e2e {

// Fills `dir` with the files of the built kit: hard links where the file system
// allows them (a program finds its directory through the name it was started
// by), copies otherwise. False, with *error, when that failed.
bool make_kit(const std::string& dir, std::string* error);

}  // namespace chain_e2e
