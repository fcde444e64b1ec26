// SPDX-License-Identifier: GPL-3.0-or-later
// How a run learns which files the programs it starts made for it, instead of
// guessing from what lies in a folder: the run names a list file of its own in
// the variable KIT_MADE_FILES, and each program appends one line for every
// file it completed (the packer its add-in), with the version it left. A file
// copied in by anyone else, or written again since, is not on the list as it
// now is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "src/dos/file.h"

namespace dos {

inline constexpr char kMadeFilesVariable[] = "KIT_MADE_FILES";

struct MadeFile {
  std::string host_path;  // absolute
  FileVersion version;    // as the program left it
};

// Appends the file now at dos_path to the list the variable names; true, doing
// nothing, when the variable is unset or empty. False with *error when the
// file is gone or the list cannot be written.
bool record_made_file(std::string_view dos_path, std::string* error);

// The files the list names, each once (by its last line), in the order they
// were first recorded. A list that does not exist names none.
bool read_made_files(std::string_view list, std::vector<MadeFile>* files, std::string* error);

// The file at its path is still the one recorded (identity, size, time).
bool still_as_made(const MadeFile& file);

// The version of the regular file at dos_path, not through a link; false for
// anything else.
bool file_version(std::string_view dos_path, FileVersion* version);
// The same, of the file at a host path.
bool host_file_version(const std::string& host_path, FileVersion* version);

// A relative host path put after the current folder (a leading "./"
// dropped), for a list that other processes read; nothing else is changed,
// so that each link in it leads where it led.
std::string after_current_folder(std::string host_path);

}  // namespace dos
