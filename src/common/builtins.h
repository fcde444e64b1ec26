// SPDX-License-Identifier: GPL-3.0-or-later
// COMMAND's built-in commands. Each is silent when it succeeds and returns 0;
// otherwise it writes one line to `err` (DEL's "File not found" goes to `out`, as
// on DOS, so that ">NUL" silences it) and returns 1.
#pragma once

#include <ostream>
#include <vector>

#include "src/common/word.h"

namespace common {

// Which built-in a command word names (case-blind), if any.
enum class Builtin { none, copy, del, ren };
Builtin builtin_named(const std::string& word);

// COPY SOURCE DEST: byte for byte, replacing DEST (a directory takes a file of the
// source's name), with the source's permission bits.
int copy_builtin(const std::vector<Word>& args, std::ostream& out, std::ostream& err);
// DEL NAME...: each name may be a pattern; directories are never deleted.
int del_builtin(const std::vector<Word>& args, std::ostream& out, std::ostream& err);
// REN FILE NEWNAME: NEWNAME is a bare name in FILE's directory.
int ren_builtin(const std::vector<Word>& args, std::ostream& out, std::ostream& err);

}  // namespace common
