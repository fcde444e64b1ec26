// SPDX-License-Identifier: GPL-3.0-or-later
// The batch builder's host: its questions answered by the host layer.
#pragma once

#include "src/batch/batch_builder.h"
#include "src/dos/run_folder.h"
#include "src/dos/run_journal.h"

namespace batch {

class SystemHost : public BatchHost {
 public:
  std::string tally_file() override;
  Tally take_tally(std::string_view file) override;
  std::string replaced_file() override;
  common::ReplacedCharacters take_replaced(std::string_view file) override;
  void use_spelling(std::string_view record) override;
  bool made_list(std::string* list, std::string* error) override;
  std::vector<MadeAddin> take_made(std::string_view list, std::string_view dir) override;
  bool still_made(const MadeAddin& addin) override;
  dos::FolderLock::State lock_folder(std::string_view dir) override;
  bool wait_for_folder() override;
  void release_folder() override { folder_lock_.release(); }
  std::string sent_document(std::string_view dos_path) override;
  void journal_temporaries(const std::vector<std::string>& dos_paths) override;
  void journal_made(const std::vector<std::string>& dos_paths) override { journal_.now_made(dos_paths); }
  void journal_gone() override { journal_.all_gone(); }
  bool in_use(std::string_view dos_path) override;
  bool same_directory(std::string_view a, std::string_view b) override;
  bool is_directory(std::string_view dos_path) override;
  bool exists(std::string_view dos_path) override;
  bool is_link(std::string_view dos_path) override;
  std::vector<std::string> file_names(std::string_view dir) override;

 private:
  // The file of that name in the run folder, none there yet; empty when the
  // folder cannot be made.
  std::string cleared_run_file(std::string_view name);
  // Holds the file the levels below hand their counts back in and the lists
  // of what the recipes made; made when first needed.
  dos::RunFolder run_folder_;
  dos::FolderLock folder_lock_;
  dos::RunJournal journal_;
};

// Hands a descent level's counts to the level that started it, in the file
// it named (none: nothing is written).
void hand_back_tally(const Tally& tally, const std::string& file);

}  // namespace batch
