// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/batch/document_walk.h"

#include "src/batch/dispatch.h"
#include "src/batch/path_pieces.h"
#include "src/batch/skip_rules.h"
#include "src/dos/ascii_case.h"
#include "src/dos/directory.h"
#include "src/dos/file.h"

namespace batch {
namespace {

// Lists a folder's documents with the recipe each would take, converting none. walk_documents
// trims the folder's path and starts walk_folder, which puts each entry to skip_rule, calls itself
// for folders and hands files to take_file, where they are identified and dispatched. All of them
// append to the caller's vectors through the pointers held here, which the walk borrows and does
// not own, so the results stand in the order of the walk.
struct Walk {
  ContentIdentifier* identifier;
  std::vector<WalkedFile>* files;
  std::vector<std::string>* notes;
};

void take_file(Walk* walk, const std::string& path, const std::string& relative, const std::string& name) {
  // Upper case serves only to pick the recipe; path and relative keep the name as stored.
  const PathPieces p = split_argument("", dos::ascii_upper(name));
  const RecipeEntry& by_extension = pick_recipe(p.extension);
  WalkedFile file;
  file.path = path;
  file.relative = relative;
  // Settled before the identifier is asked, so such a file is reported without being opened.
  if (name.find('\\') != std::string::npos) {
    file.failed = "cannot use a name holding a backslash in a command";
    walk->files->push_back(std::move(file));
    return;
  }
  Content content;
  std::string error;
  // A recipe that takes text allows the shorter identification, which may stop before libmagic is
  // asked; dispatch must come to the same choice either way.
  const bool identified = by_extension.takes(shift_jis_text())
                              ? walk->identifier->identify_for_text(path, &content, &error)
                              : walk->identifier->identify(path, &content, &error);
  // One of recipe, skipped and failed is set for each file: a failed identification leaves the
  // recipe null and never reaches dispatch.
  if (!identified) {
    file.failed = error;
  } else {
    const Dispatch choice = dispatch(p.extension, content);
    file.recipe = choice.recipe;
    if (choice.recipe == nullptr) file.skipped = choice.reason;
  }
  walk->files->push_back(std::move(file));
}

bool walk_folder(Walk* walk, const std::string& folder, const std::string& relative, std::string* error) {
  std::vector<dos::DirectoryEntry> entries;
  if (!dos::list_directory(folder, &entries, error)) return false;
  // The files of the folder as FOLMA's listing gives them, for the rules.
  std::vector<std::string> files;
  // Gathered in a pass of its own, because skip_rule gets the full list with each entry, names
  // further down included.
  for (const dos::DirectoryEntry& entry : entries) {
    if (!entry.is_directory && !entry.is_special && !entry.is_link) files.push_back(entry.name);
  }
  for (const dos::DirectoryEntry& entry : entries) {
    const std::string path = folder + "/" + entry.name;
    const std::string below = relative + "/" + entry.name;
    // The link is tested first, so an entry that is also marked as a directory still counts as a
    // link and is not descended into; a link to a parent folder could otherwise make the walk
    // endless.
    const EntryKind kind = entry.is_link        ? EntryKind::link
                           : entry.is_directory ? EntryKind::folder
                           : entry.is_special   ? EntryKind::other
                                                : EntryKind::file;
    const SkipVerdict verdict = skip_rule(entry.name, kind, files);
    // These leave no trace in files, unlike the skips with a line below, which are recorded with
    // their reason.
    if (verdict.skip == Skip::quietly || verdict.skip == Skip::addin) continue;
    if (verdict.skip == Skip::with_line) {
      WalkedFile skipped;
      skipped.path = path;
      skipped.relative = below;
      skipped.skipped = verdict.reason;
      walk->files->push_back(std::move(skipped));
      continue;
    }
    if (kind == EntryKind::folder) {
      std::string failure;
      // The failure goes to a string of its own and becomes a note: the walk carries on with the
      // next entry, and *error is left to the folder the caller named.
      if (!walk_folder(walk, path, below, &failure)) walk->notes->push_back(failure);
    } else {
      take_file(walk, path, below, entry.name);
    }
  }
  return true;
}

}  // namespace

bool walk_documents(std::string_view folder, ContentIdentifier* identifier, std::vector<WalkedFile>* files,
                    std::vector<std::string>* notes, std::string* error) {
  std::string root(folder);
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  // The last piece of the path starts every relative path: "/data/Docs//" is trimmed to
  // "/data/Docs" and gives "Docs/a.txt". A lone "/" is kept by the trimming and gives an empty
  // name.
  const std::size_t slash = root.rfind('/');
  const std::string name = slash == std::string::npos ? root : root.substr(slash + 1);
  // Emptied before the listing, so a folder that cannot be listed leaves no files of an earlier
  // walk; notes are only added to.
  files->clear();
  Walk walk{identifier, files, notes};
  return walk_folder(&walk, root, name, error);
}

}  // namespace batch
