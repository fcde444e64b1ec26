// SPDX-License-Identifier: GPL-3.0-or-later
// Making a document's add-ins outside the user's folder: the document is
// copied into a private mirror under $XDG_CACHE_HOME/veskan-kit/, at the same
// path below its folder's parent, beside the files of its folder that share
// its short name (which decide its add-ins' names and titles), and the kit's
// FOLMA is run on it there as the walk of `FOLMA DIR` reaches it, so that the
// add-ins (bytes and titles) are those `FOLMA DIR` makes. The mirror is this
// run's alone, so the add-ins in it after FOLMA are exactly the document's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "src/batch/document_walk.h"
#include "src/common/command_runner.h"
#include "src/dos/folder_lock.h"

namespace veskan {

struct MadeAddin {
  std::string path;    // host path in the mirror
  std::string name;    // the file's name: "MEMO00.adi"
  std::string sha256;  // of its bytes
  std::string title;   // UTF-8
  std::string viewer;
  std::int64_t size = 0;
  double seconds = 0;  // on the line at 38400 bit/s, the hand-shake included
};

struct MadeDocument {
  std::vector<MadeAddin> addins;  // in the order FOLMA named them
  std::string failed;             // why no add-in came; empty when they did
  std::string skipped;            // why FOLMA skipped the document
};

class AddinMaker {
 public:
  // kit_dir: where FOLMA lies, with its trailing "/".
  explicit AddinMaker(std::string kit_dir) : kit_dir_(std::move(kit_dir)) {}
  // Removes every mirror folder left.
  ~AddinMaker();
  AddinMaker(const AddinMaker&) = delete;
  AddinMaker& operator=(const AddinMaker&) = delete;

  // The run's private folder. False with *error when it cannot be made.
  bool create(std::string* error);
  const std::string& folder() const { return root_; }

  // The add-ins of the document, made in the mirror's folder `number`.
  MadeDocument make(const batch::WalkedFile& document, int number);
  // Removes that mirror folder and the add-ins in it.
  void discard(int number);

 private:
  std::string mirror(int number) const;

  std::string kit_dir_;
  std::string root_;  // the run's folder; empty before create()
  dos::FolderLock lock_;  // held while the run lives: its folder is in use
  common::SystemRunner runner_;
};

// The seconds an add-in of these bytes takes on the line at 38400 bit/s.
double addin_line_seconds(const std::vector<std::uint8_t>& bytes);

// The seconds that many bytes of add-ins take, roughly, before they are made.
double estimated_line_seconds(std::int64_t bytes);

}  // namespace veskan
