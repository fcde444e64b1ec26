// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/veskan/addin_maker.h"

#include <algorithm>
#include <set>

#include "src/addin/addin_format.h"
#include "src/batch/path_pieces.h"
#include "src/common/line_builder.h"
#include "src/common/line_time.h"
#include "src/dos/ascii_case.h"
#include "src/dos/directory.h"
#include "src/dos/file.h"
#include "src/dos/folder_lock.h"
#include "src/dos/host_files.h"
#include "src/dos/user_folders.h"
#include "src/link/line_time.h"
#include "src/record/sha256.h"
#include "converters/text/sjis_text.h"

namespace veskan {
namespace {

// The hand-shake, at 9600 bit/s, and the organiser's call around each add-in.
constexpr double kHandShakeSeconds = 0.25;

// The add-in files below the folder, in byte order of their paths.
void find_addins(const std::string& folder, std::vector<std::string>* found) {
  std::vector<dos::DirectoryEntry> entries;
  std::string ignored;
  if (!dos::list_directory(folder, &entries, &ignored)) return;
  for (const dos::DirectoryEntry& entry : entries) {
    const std::string path = folder + "/" + entry.name;
    if (entry.is_directory) {
      find_addins(path, found);
    } else if (entry.name.size() > 4 &&
               dos::ascii_upper(entry.name.substr(entry.name.size() - 4)) == ".ADI") {
      found->push_back(path);
    }
  }
}

// FOLMA's line about the document: "failed: NAME: reason" or "skipped: ...",
// NAME being the document's name as it is spelt, which may itself hold ": ".
std::string reason_after(const std::string& messages, const std::string& start, const std::string& name) {
  for (std::size_t at = messages.find(start); at != std::string::npos; at = messages.find(start, at + 1)) {
    if (at != 0 && messages[at - 1] != '\n') continue;
    const std::size_t end = messages.find('\n', at);
    const std::string line =
        messages.substr(at + start.size(), end == std::string::npos ? end : end - at - start.size());
    // The name FOLMA gives comes first, then its reason.
    if (line.starts_with(name + ": ")) return line.substr(name.size() + 2);
    const std::size_t colon = line.find(": ");
    return colon == std::string::npos ? line : line.substr(colon + 2);
  }
  return {};
}

// FOLMA says which step of a recipe failed ("PICLODE ended with status 1;
// ..."); the step said why just before, on a line of its own naming the
// document as FOLMA's read line does ("PICLODE: DOCS\X.GIF: file cut short
// or damaged"). The user is told the step and its reason, in place of the
// status; a step that said nothing of that shape leaves FOLMA's reason.
std::string step_reason(const std::string& messages, const std::string& folma_reason) {
  const std::size_t ended = folma_reason.find(" ended with status ");
  if (ended == std::string::npos) return folma_reason;
  const std::string step = folma_reason.substr(0, ended) + ": ";
  std::string read, said;
  std::size_t start = 0;
  while (start < messages.size()) {
    std::size_t end = messages.find('\n', start);
    if (end == std::string::npos) end = messages.size();
    const std::string line = messages.substr(start, end - start);
    start = end + 1;
    if (line.starts_with("read ")) {
      read = line.substr(5, line.find(" (") == std::string::npos ? std::string::npos : line.find(" (") - 5);
      said.clear();
    } else if (!read.empty() && line.starts_with(step)) {
      const std::string rest = line.substr(step.size());
      if (rest.size() > read.size() + 2 && dos::ascii_upper(rest.substr(0, read.size())) == read &&
          rest.compare(read.size(), 2, ": ") == 0) {
        said = step + rest.substr(read.size() + 2);
      }
    } else if (line.starts_with("failed: ") && !said.empty()) {
      return said;
    }
  }
  return folma_reason;
}

}  // namespace

double addin_line_seconds(const std::vector<std::uint8_t>& bytes) {
  return uplink::data_line_seconds(bytes, common::kLineBitsPerSecond) + kHandShakeSeconds;
}

double estimated_line_seconds(std::int64_t bytes) {
  // The coding sends about 8 bits in 7 and the frames add a little more.
  return static_cast<double>(bytes) * 10 * 8 / 7 / common::kLineBitsPerSecond + kHandShakeSeconds;
}

AddinMaker::~AddinMaker() {
  if (root_.empty()) return;
  std::string ignored;
  dos::remove_tree(root_, &ignored);
}

bool AddinMaker::create(std::string* error) {
  std::string cache;
  if (!dos::user_folder(dos::UserFolder::cache, "veskan-kit", &cache, error)) return false;
  // Each run holds a lock on its own folder for as long as it lives; a folder
  // that nothing holds is a killed run's, and goes. The cache folder's own
  // lock keeps a new run's folder from being taken for such a one before
  // its run holds it.
  dos::FolderLock cache_lock;
  if (cache_lock.try_lock(cache, error) == dos::FolderLock::State::busy && !cache_lock.wait(error))
    return false;
  std::vector<dos::DirectoryEntry> entries;
  std::string ignored;
  if (dos::list_directory(cache, &entries, &ignored)) {
    for (const dos::DirectoryEntry& entry : entries) {
      if (!entry.is_directory || entry.is_link || entry.name.rfind("sync-", 0) != 0) continue;
      dos::FolderLock left;
      if (left.try_lock(cache + "/" + entry.name, &ignored) != dos::FolderLock::State::held) continue;
      left.release();
      dos::remove_tree(cache + "/" + entry.name, &ignored);
    }
  }
  if (!dos::make_unique_folder(cache, "sync-", &root_, error)) return false;
  if (lock_.try_lock(root_, error) != dos::FolderLock::State::held) {
    dos::remove_tree(root_, &ignored);
    root_.clear();
    return false;
  }
  return true;
}

std::string AddinMaker::mirror(int number) const { return root_ + "/" + std::to_string(number); }

MadeDocument AddinMaker::make(const batch::WalkedFile& document, int number) {
  MadeDocument made;
  const std::string root = mirror(number);
  const std::string copy = root + "/" + document.relative;
  const std::string copy_folder = copy.substr(0, copy.rfind('/'));
  std::string error;
  std::vector<std::uint8_t> bytes;
  if (!dos::make_folders(copy_folder, &error) || !dos::read_file(document.path, &bytes, &error) ||
      !dos::write_file(copy, bytes, &error)) {
    made.failed = error;
    return made;
  }
  // The files beside it that share its short name: FOLMA numbers the short
  // names of such documents, in the order of the folder, and the numbers
  // reach the add-ins' names and titles. A second name for each is enough.
  const std::string name = document.path.substr(document.path.rfind('/') + 1);
  const std::string folder = document.path.substr(0, document.path.rfind('/'));
  const std::string short_name = batch::split_argument("", dos::ascii_upper(name)).short_name;
  std::set<std::string> beside;
  std::vector<dos::DirectoryEntry> entries;
  if (dos::list_directory(folder, &entries, &error)) {
    for (const dos::DirectoryEntry& entry : entries) {
      if (entry.name == name || entry.is_directory || entry.is_special || entry.is_link) continue;
      if (batch::split_argument("", dos::ascii_upper(entry.name)).short_name != short_name) continue;
      const std::string from = folder + "/" + entry.name, to = copy_folder + "/" + entry.name;
      std::vector<std::uint8_t> sibling;
      if (dos::hard_link(from, to, &error) ||
          (dos::read_file(from, &sibling, &error) && dos::write_file(to, sibling, &error))) {
        beside.insert(to);
      }
    }
  }
  // FOLMA is given the document as its walk of the folder names it, from the
  // folder's parent.
  std::string argument = document.relative;
  std::replace(argument.begin(), argument.end(), '/', '\\');
  std::string line;
  if (!common::LineBuilder().name(kit_dir_ + "FOLMA").text(" ").name(argument).finish(&line, &error)) {
    made.failed = error;
    return made;
  }
  const std::string messages_file = root + "/folma.txt";
  int status = 0;
  {
    const dos::CurrentFolder in_mirror(root);
    if (!in_mirror.entered(&error)) {
      made.failed = error;
      return made;
    }
    const dos::StandardErrorToFile quiet(messages_file);
    status = runner_.run(line);
  }
  std::string messages;
  dos::read_file(messages_file, &messages, &error);
  dos::delete_file(messages_file, &error);
  std::vector<std::string> files;
  find_addins(root, &files);
  std::erase_if(files, [&](const std::string& path) { return beside.count(path) > 0; });
  made.skipped = reason_after(messages, "skipped: ", name);
  made.failed = step_reason(messages, reason_after(messages, "failed: ", name));
  if (!made.failed.empty() || !made.skipped.empty()) return made;
  if (status != 0 || files.empty()) {
    made.failed = status != 0 ? "FOLMA ended with status " + std::to_string(status) : "no add-in was made";
    return made;
  }
  for (const std::string& path : files) {
    std::vector<std::uint8_t> addin_bytes;
    addin::AddIn addin;
    if (!dos::read_file(path, &addin_bytes, &error) || !addin::verify_addin(addin_bytes, &addin, &error)) {
      made.failed = path.substr(path.rfind('/') + 1) + ": " + error;
      made.addins.clear();
      return made;
    }
    MadeAddin a;
    a.path = path;
    a.name = path.substr(path.rfind('/') + 1);
    a.sha256 = record::sha256_hex(std::span<const std::uint8_t>(addin_bytes));
    a.title = conv::sjis_to_utf8(addin.title);
    a.viewer = addin.viewer;
    a.size = static_cast<std::int64_t>(addin_bytes.size());
    a.seconds = addin_line_seconds(addin_bytes);
    made.addins.push_back(std::move(a));
  }
  return made;
}

void AddinMaker::discard(int number) {
  std::string ignored;
  dos::remove_tree(mirror(number), &ignored);
}

}  // namespace veskan
