// SPDX-License-Identifier: GPL-3.0-or-later
// The journal of the temporaries a run makes beside the user's documents (a
// recipe's HTM.TMP, a creator's template copy), so that what a run killed
// outright (SIGKILL, a power cut) left is removed by a later run instead of
// being taken for documents. Each process that makes such files keeps its own
// journal in $XDG_STATE_HOME/veskan-kit/runs/ (else ~/.local/state/...),
// locked while it lives: a journal that can be locked belongs to a run that
// is gone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/dos/file.h"

namespace dos {

class RunJournal {
 public:
  RunJournal() = default;
  RunJournal(const RunJournal&) = delete;
  RunJournal& operator=(const RunJournal&) = delete;
  // Removes the journal: what it named is gone when the run ends.
  ~RunJournal();

  // Written before the files are made: the run is about to make them (DOS
  // paths). The journal is made at the first call. False with *error when it
  // cannot be written; the run then goes on without one.
  bool about_to_make(const std::vector<std::string>& dos_paths, std::string* error);
  // Each of these files that now lies there, as it now is: only that file
  // goes if the run is killed.
  void now_made(const std::vector<std::string>& dos_paths);
  // Every file named so far is gone (the run removed them).
  void all_gone();

 private:
  bool append(const std::string& text);
  File file_;
  std::string path_;
};

// For each journal of a run that is gone: removes each file it names that is
// still as that run left it (the same file, size and time; a file it was
// about to make, when the file lies there and was last written after the run
// said so), then the journal. *removed holds the host paths of the files
// removed. False with *error when the journals cannot be read.
bool clear_gone_runs(std::vector<std::string>* removed, std::string* error);

}  // namespace dos
