// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/dos/run_journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>
#include <sstream>

#include "src/dos/directory_stream.h"
#include "src/dos/made_files.h"
#include "src/dos/path.h"
#include "src/dos/user_folders.h"

namespace dos {
namespace {

constexpr std::string_view kRunsFolder = "veskan-kit/runs";
constexpr std::string_view kPrefix = "run-";

// The clock file times are taken from, which may lag the precise one: a file
// made after this moment is never stamped before it.
std::int64_t now_ns() {
  timespec t{};
#ifdef CLOCK_REALTIME_COARSE
  clock_gettime(CLOCK_REALTIME_COARSE, &t);
#else
  clock_gettime(CLOCK_REALTIME, &t);
#endif
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// What a journal says of one file, by its last line.
struct Entry {
  bool made = false;      // its version is known
  std::int64_t when = 0;  // when the run last wrote of it
  FileVersion version;    // when made
};

// "+ TIME PATH": about to make; "= TIME DEV INO SIZE MTIME PATH": made, as it
// then was. A last line without its end was cut short by the kill and says
// nothing.
std::map<std::string, Entry> entries_of(std::string text) {
  text.erase(text.find_last_of('\n') == std::string::npos ? 0 : text.find_last_of('\n') + 1);
  std::map<std::string, Entry> entries;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    char kind = 0;
    Entry entry;
    fields >> kind >> entry.when;
    if (kind == '=') {
      fields >> entry.version.identity.device >> entry.version.identity.inode >> entry.version.size >>
          entry.version.changed_ns;
      entry.made = true;
    } else if (kind != '+') {
      continue;
    }
    if (!fields || fields.get() != ' ') continue;
    std::string path;
    std::getline(fields, path);
    if (path.empty() || path.front() != '/') continue;
    entries[path] = entry;
  }
  return entries;
}

// As the run left it: the version it last recorded, or a file written there
// after it last wrote of it, which only the step it was running can have
// made (a copy it was patching, a converter's output that had just taken its
// name).
bool still_as_left(const std::string& path, const Entry& entry) {
  FileVersion now;
  if (!host_file_version(path, &now)) return false;
  return (entry.made && now == entry.version) || now.changed_ns >= entry.when;
}

}  // namespace

RunJournal::~RunJournal() {
  if (!path_.empty()) unlink(path_.c_str());
}

bool RunJournal::append(const std::string& text) {
  return file_.is_open() && file_.write_all(text.data(), text.size());
}

bool RunJournal::about_to_make(const std::vector<std::string>& dos_paths, std::string* error) {
  if (dos_paths.empty()) return true;
  if (!file_.is_open()) {
    std::string folder;
    if (!user_folder(UserFolder::state, kRunsFolder, &folder, error)) return false;
    // Locked under a hidden name first, so that no other run ever finds it
    // unlocked and takes it for a journal whose run is gone.
    std::string hidden = folder + "/.new-XXXXXX";
    const int fd = mkostemp(hidden.data(), O_CLOEXEC | O_APPEND);
    if (fd < 0) {
      *error = folder + ": " + std::strerror(errno);
      return false;
    }
    File file(fd);
    const std::string named = folder + "/" + std::string(kPrefix) + hidden.substr(hidden.size() - 6);
    if (flock(fd, LOCK_EX) != 0 || rename(hidden.c_str(), named.c_str()) != 0) {
      *error = named + ": " + std::strerror(errno);
      unlink(hidden.c_str());
      return false;
    }
    file_ = std::move(file);
    path_ = named;
  }
  std::string text;
  const std::string when = std::to_string(now_ns());
  for (const std::string& p : dos_paths) {
    const std::string host = after_current_folder(anything_at(p) ? resolve(p) : creation_path(p));
    if (host.find('\n') == std::string::npos) text += "+ " + when + " " + host + "\n";
  }
  if (append(text)) return true;
  *error = path_ + ": " + std::strerror(errno);
  return false;
}

void RunJournal::now_made(const std::vector<std::string>& dos_paths) {
  if (!file_.is_open()) return;
  std::string text;
  const std::string when = std::to_string(now_ns());
  for (const std::string& p : dos_paths) {
    const std::string host = after_current_folder(resolve(p));
    FileVersion v;
    if (host.find('\n') != std::string::npos || !host_file_version(host, &v)) continue;
    text += "= " + when + " " + std::to_string(v.identity.device) + " " + std::to_string(v.identity.inode) +
            " " + std::to_string(v.size) + " " + std::to_string(v.changed_ns) + " " + host + "\n";
  }
  append(text);
}

void RunJournal::all_gone() {
  // Emptied in place: the journal stays this run's, locked.
  if (file_.is_open()) ftruncate(file_.fd(), 0);
}

bool clear_gone_runs(std::vector<std::string>* removed, std::string* error) {
  removed->clear();
  const std::string folder = user_folder_path(UserFolder::state, kRunsFolder);
  if (folder.empty()) return true;
  DirectoryStream dir(folder.c_str());
  if (!dir.is_open()) {
    if (errno == ENOENT) return true;
    *error = folder + ": " + std::strerror(errno);
    return false;
  }
  std::vector<std::string> journals;
  while (const dirent* entry = dir.next()) {
    if (std::string_view(entry->d_name).rfind(kPrefix, 0) == 0)
      journals.push_back(folder + "/" + entry->d_name);
  }
  for (const std::string& journal : journals) {
    File file(::open(journal.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    // Locked: its run lives, or another run is clearing it now.
    if (!file.is_open() || flock(file.fd(), LOCK_EX | LOCK_NB) != 0) continue;
    // A read that fails part way leaves what was read, whose last line says
    // nothing when it was cut.
    std::string text;
    read_to_end(&file, &text);
    for (const auto& [path, entry] : entries_of(text)) {
      if (still_as_left(path, entry) && unlink(path.c_str()) == 0) removed->push_back(path);
    }
    unlink(journal.c_str());
  }
  return true;
}

}  // namespace dos
