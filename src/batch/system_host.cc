// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/batch/system_host.h"

#include <cstdlib>
#include <string>

#include "src/dos/directory.h"
#include "src/dos/file.h"
#include "src/dos/path.h"
#include "src/record/sent_document.h"
#include "src/dos/spelling_record.h"

namespace batch {
namespace {

// An empty folder name means the current folder, which the calls below are given as ".".
std::string directory_or_current(std::string_view dir) { return dir.empty() ? "." : std::string(dir); }

}  // namespace

// An empty path in run_folder_ means that it has not been made yet, so the first caller makes it
// and later ones reuse it. The path returned for a name is the same each time, and asking again
// deletes what is there: the contents of an earlier round must be taken before the next is
// prepared.
std::string SystemHost::cleared_run_file(std::string_view name) {
  std::string error;
  if (run_folder_.path().empty() && !run_folder_.create(&error)) return "";
  const std::string file = run_folder_.file(name);
  dos::delete_file(file, &error);
  return file;
}

std::string SystemHost::tally_file() { return cleared_run_file("tally"); }

// With no file, an unreadable one or text that does not decode, the result is a tally as
// default-constructed. decode_tally stores only a complete result, so half-read counts never get
// through.
Tally SystemHost::take_tally(std::string_view file) {
  Tally tally;
  std::string text, error;
  if (!file.empty() && dos::read_file(file, &text, &error)) decode_tally(text, &tally);
  return tally;
}

std::string SystemHost::replaced_file() { return cleared_run_file("replaced"); }

common::ReplacedCharacters SystemHost::take_replaced(std::string_view file) {
  std::string text, error;
  if (file.empty() || !dos::read_file(file, &text, &error)) return {};
  return common::sum_replaced(text);
}

// The value travels in the environment, so processes started after this call inherit it. The last
// argument makes setenv replace a value already set, and setenv copies the string, so the
// temporary may go.
void SystemHost::use_spelling(std::string_view record) {
  setenv(dos::kSpellingVariable, std::string(record).c_str(), 1);
}

// Unlike cleared_run_file, this fails when an old list cannot be deleted, since its entries could
// otherwise be taken for those of the next run. Looking first keeps a list that is simply absent
// from counting as a failure.
bool SystemHost::made_list(std::string* list, std::string* error) {
  if (run_folder_.path().empty() && !run_folder_.create(error)) return false;
  *list = run_folder_.file("made");
  if (dos::anything_at(*list) && !dos::delete_file(*list, error)) return false;
  return true;
}

// Keeps the listed files that are still as they were made and that lie directly in `dir`. A list
// that cannot be read, or a folder that cannot be identified, gives an empty result without an
// error.
std::vector<MadeAddin> SystemHost::take_made(std::string_view list, std::string_view dir) {
  std::vector<dos::MadeFile> files;
  std::vector<MadeAddin> made;
  std::string error;
  // The folder is looked up once, not once for each add-in of a document
  // that makes hundreds.
  dos::FileIdentity folder;
  if (!dos::read_made_files(list, &files, &error) ||
      !dos::file_identity(directory_or_current(dir), &folder)) {
    return made;
  }
  for (dos::MadeFile& f : files) {
    // For "/out/MEMO00.adi" the cut is 4: the folder is "/out/" and the name "MEMO00.adi". Keeping
    // the slash in the folder part makes a file in the root give "/" and not an empty path.
    const std::size_t cut = f.host_path.rfind('/');
    dos::FileIdentity in;
    // Folders are compared by identity and not by spelling, so two paths that lead to one folder
    // agree.
    if (cut == std::string::npos || !dos::still_as_made(f) ||
        !dos::file_identity(f.host_path.substr(0, cut + 1), &in) || in != folder) {
      continue;
    }
    // Initialisers in braces are evaluated from left to right, so the name is cut out of
    // f.host_path before f is moved from.
    made.push_back({f.host_path.substr(cut + 1), std::move(f)});
  }
  return made;
}

dos::FolderLock::State SystemHost::lock_folder(std::string_view dir) {
  std::string error;
  return folder_lock_.try_lock(dir, &error);
}

// A journal that cannot be written (a state folder on a full or read-only
// disk) leaves the run without that safety net, not without its add-ins.
void SystemHost::journal_temporaries(const std::vector<std::string>& dos_paths) {
  std::string error;
  journal_.about_to_make(dos_paths, &error);
}

// An empty string tells the caller that the document could not be described; the error text is
// dropped.
std::string SystemHost::sent_document(std::string_view dos_path) {
  record::Document document;
  std::string error;
  if (!record::describe_document(dos::resolve(dos_path), &document, &error)) return "";
  return record::encode_document(document);
}

// Takes no folder: it waits on the lock object that lock_folder was given one for, so lock_folder
// has to come first.
bool SystemHost::wait_for_folder() {
  std::string error;
  return folder_lock_.wait(&error);
}

bool SystemHost::still_made(const MadeAddin& addin) { return dos::still_as_made(addin.file); }

bool SystemHost::in_use(std::string_view dos_path) {
  // A dangling link counts: a file made under its name would land where it leads.
  return dos::anything_at(dos_path);
}

bool SystemHost::same_directory(std::string_view a, std::string_view b) {
  return dos::same_file(directory_or_current(a), directory_or_current(b));
}

bool SystemHost::is_directory(std::string_view dos_path) { return dos::is_directory(dos_path); }

bool SystemHost::exists(std::string_view dos_path) { return dos::exists(dos_path); }

bool SystemHost::is_link(std::string_view dos_path) { return dos::is_link(dos_path); }

// A folder that cannot be listed gives the same empty result as one without files.
std::vector<std::string> SystemHost::file_names(std::string_view dir) {
  std::vector<dos::DirectoryEntry> entries;
  std::string error;
  std::vector<std::string> names;
  if (!dos::list_directory(directory_or_current(dir), &entries, &error)) return names;
  for (const dos::DirectoryEntry& e : entries) {
    // A link is no file of the folder's: a walk does not follow it.
    if (!e.is_directory && !e.is_special && !e.is_link) names.push_back(e.name);
  }
  return names;
}

// A failed write is not reported. If no file results, take_tally at the other end finds nothing to
// read and returns its default tally.
void hand_back_tally(const Tally& tally, const std::string& file) {
  if (file.empty()) return;
  std::string error;
  dos::write_file(file, encode_tally(tally), &error);
}

}  // namespace batch
