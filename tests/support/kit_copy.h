// A kit of its own for one end-to-end test: the programs write their scratch
// files (TELSO.SYS, R.---, NAME.COM) into their own directory, so tests that
// run side by side must not share one.
#pragma once

#include <string>

namespace kit_test {

// Fills `dir` (made when missing) with the files of the built kit: hard links
// where the file system allows them (a program finds its directory through the
// name it was started by), copies otherwise. The scratch files are left out, so
// that no test writes into the built kit through a link. False, with *error,
// when that failed.
bool copy_kit(const std::string& dir, std::string* error);

}  // namespace kit_test
