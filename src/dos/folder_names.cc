// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/dos/folder_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "src/dos/ascii_case.h"
#include "src/dos/directory_stream.h"

namespace dos {
namespace {

std::int64_t nanoseconds(const timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Which folder, whatever path leads to it.
using Identity = std::pair<std::uint64_t, std::uint64_t>;  // device, file number

// What changes when an entry of the folder is made, removed or renamed.
struct Stamp {
  std::int64_t modified_ns = 0;
  std::int64_t changed_ns = 0;
  bool operator==(const Stamp&) const = default;
};

// `*bytes` is the folder's size as the file system tells it, which grows with
// its entries.
bool look_at(const std::string& host_dir, Identity* identity, Stamp* stamp, std::int64_t* bytes = nullptr) {
  struct stat st;
  if (stat(host_dir.empty() ? "." : host_dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  *identity = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  *stamp = {nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)};
  if (bytes != nullptr) *bytes = static_cast<std::int64_t>(st.st_size);
  return true;
}

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A name of few letters has few spellings: in a large folder, looking each
// up costs less than listing it. Each lookup costs about as much as listing
// four entries, and an entry takes some 32 bytes of a folder's size on the
// file systems that tell it (ext4; tmpfs counts 20), so a folder is taken to
// hold at least size / 32 entries. A smaller folder is listed once, and the
// listing serves every later lookup.
constexpr int kMostLettersTried = 12;
constexpr std::int64_t kFewestEntriesTried = 256;
bool spellings_cost_less(std::string_view name, std::int64_t folder_bytes) {
  int letters = 0;
  for (char c : name) letters += is_letter(c) ? 1 : 0;
  const std::int64_t entries = folder_bytes / 32;
  return letters <= kMostLettersTried && entries >= kFewestEntriesTried &&
         (std::int64_t{4} << letters) < entries;
}

// The first spelling of the name in byte order that lies in the folder.
std::optional<std::string> first_spelling(const std::string& host_dir, std::string_view name) {
  std::vector<std::size_t> letters;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (is_letter(name[i])) letters.push_back(i);
  }
  std::optional<std::string> best;
  std::string spelling(name);
  for (std::uint32_t mask = 0; mask < (std::uint32_t{1} << letters.size()); ++mask) {
    for (std::size_t bit = 0; bit < letters.size(); ++bit) {
      const char c = name[letters[bit]];
      spelling[letters[bit]] = (mask >> bit) & 1 ? ascii_lower(c) : ascii_upper(c);
    }
    struct stat st;
    if (lstat((host_dir + spelling).c_str(), &st) == 0 && (!best || spelling < *best)) best = spelling;
  }
  return best;
}

// The folder part of a host path, up to and including its last "/", and the
// name after it.
std::pair<std::string, std::string> split(std::string_view host_path) {
  while (host_path.size() > 1 && host_path.back() == '/') host_path.remove_suffix(1);
  const std::size_t slash = host_path.rfind('/');
  if (slash == std::string_view::npos) return {"", std::string(host_path)};
  return {std::string(host_path.substr(0, slash + 1)), std::string(host_path.substr(slash + 1))};
}

struct Folder {
  Stamp stamp;
  // The names, by their form with a-z in capitals; each group in byte order.
  std::unordered_map<std::string, std::set<std::string>> by_folded;
};

class FolderNames {
 public:
  // A folder with more names than this is listed at every lookup, and no more
  // folders than this are kept, so that what is kept stays small beside a run.
  static constexpr std::size_t kMostNamesKept = 1 << 17;
  static constexpr std::size_t kMostFoldersKept = 64;

  std::optional<std::string> find(const std::string& host_dir, std::string_view name) {
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    Identity identity;
    Stamp stamp;
    std::int64_t bytes = 0;
    // The folder's times are read before it is listed: a change made while it
    // is listed then shows as a change at the next lookup.
    if (!look_at(host_dir, &identity, &stamp, &bytes)) return std::nullopt;
    auto kept = kept_.find(identity);
    if (kept == kept_.end() || !(kept->second.stamp == stamp)) {
      if (kept != kept_.end()) kept_.erase(kept);
      if (spellings_cost_less(name, bytes)) return first_spelling(host_dir, name);
      Folder listed{stamp, {}};
      if (!list(host_dir, &listed)) return best_of_listing(host_dir, name);
      if (kept_.size() == kMostFoldersKept) kept_.clear();
      kept = kept_.emplace(identity, std::move(listed)).first;
    }
    const auto group = kept->second.by_folded.find(ascii_upper(name));
    if (group == kept->second.by_folded.end() || group->second.empty()) return std::nullopt;
    return *group->second.begin();
  }

  // The folder's new times are taken as those the kept names stand for: the
  // change is this process's own, and it is in the names.
  void change(std::string_view host_path, bool made) {
    if (kept_.empty()) return;
    const auto [dir, name] = split(host_path);
    Identity identity;
    Stamp stamp;
    if (name.empty() || name == "." || name == ".." || !look_at(dir, &identity, &stamp)) return;
    const auto kept = kept_.find(identity);
    if (kept == kept_.end()) return;
    std::set<std::string>& group = kept->second.by_folded[ascii_upper(name)];
    if (made) {
      group.insert(name);
    } else {
      group.erase(name);
    }
    kept->second.stamp = stamp;
  }

  void forget() { kept_.clear(); }

 private:
  // False when the folder holds too many names to keep, or cannot be read.
  static bool list(const std::string& host_dir, Folder* folder) {
    DirectoryStream dir(host_dir.empty() ? "." : host_dir.c_str());
    if (!dir.is_open()) return false;
    std::size_t count = 0;
    while (const dirent* entry = dir.next()) {
      const std::string_view name(entry->d_name);
      if (name == "." || name == "..") continue;
      if (++count > kMostNamesKept) return false;
      folder->by_folded[ascii_upper(name)].emplace(name);
    }
    return true;
  }

  static std::optional<std::string> best_of_listing(const std::string& host_dir, std::string_view name) {
    DirectoryStream dir(host_dir.empty() ? "." : host_dir.c_str());
    if (!dir.is_open()) return std::nullopt;
    std::optional<std::string> best;
    while (const dirent* entry = dir.next()) {
      const std::string_view candidate(entry->d_name);
      if (candidate == "." || candidate == "..") continue;
      if (same_ignoring_case(candidate, name) && (!best || candidate < *best)) best = std::string(candidate);
    }
    return best;
  }

  std::map<Identity, Folder> kept_;
};

// One for the process: what it holds is only ever what lies on disk, read
// once instead of at every lookup.
FolderNames& folder_names() {
  static FolderNames names;
  return names;
}

}  // namespace

std::optional<std::string> case_blind_entry(const std::string& host_dir, std::string_view name) {
  return folder_names().find(host_dir, name);
}

void note_entry_made(std::string_view host_path) { folder_names().change(host_path, true); }

void note_entry_removed(std::string_view host_path) { folder_names().change(host_path, false); }

void forget_folder_names() { folder_names().forget(); }

}  // namespace dos
