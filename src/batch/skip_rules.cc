// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/batch/skip_rules.h"

#include <array>

#include "src/dos/ascii_case.h"

namespace batch {
namespace {

bool ends_with(std::string_view name, std::string_view tail) {
  return name.size() >= tail.size() && name.substr(name.size() - tail.size()) == tail;
}

bool ends_with_ignoring_case(std::string_view name, std::string_view tail) {
  return name.size() >= tail.size() && dos::same_ignoring_case(name.substr(name.size() - tail.size()), tail);
}

// The extensions browsers save a page under, beside its "_files" folder.
constexpr std::array<std::string_view, 4> kPageExtensions = {".html", ".htm", ".xhtml", ".shtml"};
constexpr std::string_view kPageFolderTail = "_files";

}  // namespace

bool is_junk_file(std::string_view name) {
  // Windows' folder settings and picture caches, the Mac's folder records and
  // the "._" halves it writes on other disks, editors' backups and swap files.
  return dos::same_ignoring_case(name, "desktop.ini") || dos::same_ignoring_case(name, "Thumbs.db") ||
         name == ".DS_Store" || name.substr(0, 2) == "._" || ends_with(name, "~") ||
         ends_with_ignoring_case(name, ".swp");
}

bool is_version_control_folder(std::string_view name) {
  return name == ".git" || name == ".svn" || name == ".hg";
}

bool is_addin_name(std::string_view name) { return name.size() > 4 && ends_with_ignoring_case(name, ".adi"); }

std::string saved_page_of(std::string_view folder, const std::vector<std::string>& folder_files) {
  if (folder.size() <= kPageFolderTail.size() || !ends_with(folder, kPageFolderTail)) return "";
  const std::string_view page = folder.substr(0, folder.size() - kPageFolderTail.size());
  for (const std::string& file : folder_files) {
    if (file.size() <= page.size() || file.compare(0, page.size(), page) != 0) continue;
    const std::string_view extension = std::string_view(file).substr(page.size());
    for (std::string_view e : kPageExtensions) {
      if (dos::same_ignoring_case(extension, e)) return file;
    }
  }
  return "";
}

SkipVerdict skip_rule(std::string_view name, EntryKind kind, const std::vector<std::string>& folder_files) {
  switch (kind) {
    case EntryKind::link:
      // As find and rsync do: a link may lead out of the folder, back into it
      // or to a sibling, which would be walked, and written in, twice.
      return {Skip::with_line, "a symbolic link, not followed", "link"};
    case EntryKind::folder: {
      if (is_version_control_folder(name)) return {Skip::quietly, "", ""};
      const std::string page = saved_page_of(name, folder_files);
      if (!page.empty())
        return {Skip::with_line, "the files of the saved page " + page, "saved page's files"};
      return {};
    }
    case EntryKind::file:
      if (is_junk_file(name)) return {Skip::quietly, "", ""};
      if (is_addin_name(name)) return {Skip::addin, "", ""};
      return {};
    case EntryKind::other:
      return {Skip::with_line, "not a regular file", "not a regular file"};
  }
  return {};
}

std::string skip_line(std::string_view name, const SkipVerdict& verdict) {
  return "skipped: " + std::string(name) + ": " + verdict.reason;
}

}  // namespace batch
