// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the program that a command names.
#pragma once

#include <string>
#include <string_view>

#include "src/dos/directory_listings.h"

namespace common {

// The host path of the program `name` names, empty when there is none. A name
// with a directory part is looked for there only; a bare name in each directory
// of PATH, then in `own_directory`. The current directory is searched only where
// PATH names it: a file that happens to lie where the user works (a download, a
// document folder) must not take over a command of the kit. In each
// directory a name without an extension is tried as NAME.COM, NAME.EXE, then
// NAME; every name is found case-blind. Only executable files count.
// With `listings`, the directories are looked at through it: a run that starts
// many programs lists each unchanged directory once.
std::string find_program(std::string_view name, std::string_view own_directory,
                         dos::DirectoryListings* listings = nullptr);

}  // namespace common
