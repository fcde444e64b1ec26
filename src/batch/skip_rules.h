// SPDX-License-Identifier: GPL-3.0-or-later
// What a walk of the user's folders leaves out: the files no one means to
// send (a desktop's own records, editors' backups, version control), the
// resources of a saved web page, add-ins, and symbolic links, which are never
// followed. Every walk of documents asks these rules, so that all of them
// leave out the same entries.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace batch {

// What an entry of a listed folder is, the entry itself: a link is a link,
// whatever it leads to.
enum class EntryKind { file, folder, link, other };

enum class Skip {
  none,       // a document, or a folder to walk
  quietly,    // junk: left out without a line
  with_line,  // left out with one line (skip_line)
  addin,      // an add-in already: no document, never converted
};

struct SkipVerdict {
  Skip skip = Skip::none;
  std::string reason;  // for Skip::with_line: "a symbolic link, not followed"
  std::string kind;    // what a summary counts it by: "link", "saved page's files"
};

// The verdict on the entry `name` of a walked folder, of that kind, whose
// folder holds the files `folder_files` (names as listed, any order; only
// needed to tell a saved page's resources, "Page_files" beside "Page.html").
SkipVerdict skip_rule(std::string_view name, EntryKind kind, const std::vector<std::string>& folder_files);

// Junk that is left out without a line: desktop.ini, Thumbs.db, .DS_Store,
// "._" files, editors' backups ("*~", "*.swp").
bool is_junk_file(std::string_view name);
// .git, .svn and .hg.
bool is_version_control_folder(std::string_view name);
// An add-in file: a name ending in ".adi", in any case.
bool is_addin_name(std::string_view name);
// The page whose resources the folder holds ("Page.html" for "Page_files"),
// as `folder_files` lists it; empty when it is no such folder.
std::string saved_page_of(std::string_view folder, const std::vector<std::string>& folder_files);

// "skipped: NAME: REASON", the line for Skip::with_line.
std::string skip_line(std::string_view name, const SkipVerdict& verdict);

}  // namespace batch
