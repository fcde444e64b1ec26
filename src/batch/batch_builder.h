// SPDX-License-Identifier: GPL-3.0-or-later
// The batch builders FOLMA and FOLMA&TX: every argument is split into its
// pieces; a directory is walked by starting the builder again on its entries,
// a file is identified, converted by its recipe and, in FOLMA&TX, the add-ins
// it gave are then uploaded.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "src/batch/content_identifier.h"
#include "src/batch/file_queries.h"
#include "src/batch/tally.h"
#include "src/common/command_runner.h"
#include "src/common/replaced_characters.h"
#include "src/dos/folder_lock.h"
#include "src/dos/made_files.h"

namespace batch {

enum class Variant {
  folma,     // leaves the add-ins beside their documents
  folma_tx,  // sends the add-ins each document gave, and deletes those that arrived
};

// An add-in that a program of a recipe told the run it made (the packer does,
// through the list of dos/made_files.h).
struct MadeAddin {
  std::string name;    // as stored, in the document's folder
  dos::MadeFile file;  // where, and the version it was made in
};

// What the builder may ask about the files, and where a descent level hands
// back its counts.
class BatchHost : public FileQueries {
 public:
  // The file a descent level is to write its counts into (empty when there is
  // none), fresh for each descent.
  virtual std::string tally_file() = 0;
  // What the level wrote there; nothing when it wrote nothing.
  virtual Tally take_tally(std::string_view file) = 0;
  // The file the converters of one document record the characters Shift-JIS
  // lacked in (common/replaced_characters.h), fresh for each document; and
  // what they recorded there.
  virtual std::string replaced_file() = 0;
  virtual common::ReplacedCharacters take_replaced(std::string_view file) = 0;
  // Makes the spelling record (dos/spelling_record.h) this process's own, for
  // its own lookups.
  virtual void use_spelling(std::string_view record) = 0;
  // Something lies where the path leads (through links, found case-blind).
  virtual bool exists(std::string_view dos_path) = 0;
  // The path's last component is itself a symbolic link.
  virtual bool is_link(std::string_view dos_path) = 0;
  // An empty list of this run alone, for the programs of the next recipe to
  // record what they make in; false with *error when none can be made.
  virtual bool made_list(std::string* list, std::string* error) = 0;
  // The add-ins the list names that lie in the directory dir (empty: the
  // current one) and are still as they were made, in the order made.
  virtual std::vector<MadeAddin> take_made(std::string_view list, std::string_view dir) = 0;
  // The add-in is still as it was made (asked again right before it goes).
  virtual bool still_made(const MadeAddin& addin) = 0;
  // Takes, without waiting, the lock of the folder dir (empty: the current
  // one) that a run holds while it makes add-ins there (dos/folder_lock.h),
  // letting go of any folder it held before.
  virtual dos::FolderLock::State lock_folder(std::string_view dir) = 0;
  // Waits for the folder that lock_folder found busy; true once it is held.
  virtual bool wait_for_folder() = 0;
  virtual void release_folder() = 0;
  // The document at dos_path as FOLMA&TX tells TELSO of it, for the record
  // of what the organiser holds (record/sent_document.h); empty when it
  // cannot be read.
  virtual std::string sent_document(std::string_view dos_path) = 0;
  // The journal of the temporaries beside the documents (dos/run_journal.h):
  // the recipe is about to make these; these now lie there as they are; all
  // of them are gone.
  virtual void journal_temporaries(const std::vector<std::string>& dos_paths) = 0;
  virtual void journal_made(const std::vector<std::string>& dos_paths) = 0;
  virtual void journal_gone() = 0;
};

// Set (to anything), a run does not wait for another that writes in its folder.
inline constexpr char kNoWaitVariable[] = "KIT_NO_WAIT";

struct BuilderSetup {
  Variant variant = Variant::folma;
  std::string program_path;       // the program's own full path
  std::vector<std::string> walk;  // directories being walked above this process
  bool top_level = true;          // prints the summary line; a descent level does not
  std::string mark;               // this process's (dos::process_mark), handed to the levels below
  std::string spelling;           // the spelling record the level above left
  // On a terminal: each read line ends in "(K of N)", N the documents among
  // this level's arguments.
  bool count_documents = false;
  // Another run making add-ins in a folder this one is to write in ends this
  // level (status 2) instead of being waited for.
  bool no_wait = false;
  // What the first level removed before it began, as an interrupted run had
  // left it (host paths): said in one line after the banner.
  std::vector<std::string> removed_leftovers;
};

// Prints the banner, handles every argument (already expanded) in turn and
// returns the exit status: 1 without an argument; 0 when every document became
// its add-ins (and, in FOLMA&TX, every add-in was sent); else 2. Messages go to
// *err. *tally, when given, receives the counts of this level and those below.
// Commands go to *runner (the descent's with the walk chain and the tally file
// in its environment).
int run_batch_builder(const BuilderSetup& setup, const std::vector<std::string>& arguments, BatchHost* host,
                      common::CommandRunner* runner, ContentIdentifier* identifier, std::ostream* err,
                      Tally* tally = nullptr);

}  // namespace batch
