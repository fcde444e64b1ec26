// SPDX-License-Identifier: GPL-3.0-or-later
// A BatchHost for tests: records the command lines instead of running them and
// answers from a set of file names instead of the disk.
#pragma once

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "src/batch/batch_builder.h"
#include "src/batch/path_pieces.h"
#include "src/batch/recipes.h"
#include "src/batch/walk_chain.h"
#include "src/common/command_runner.h"
#include "src/dos/ascii_case.h"
#include "src/record/sent_document.h"

namespace batch {

class FakeHost : public BatchHost, public common::CommandRunner {
 public:
  std::vector<std::string> lines;                         // every line run, in order
  std::vector<std::vector<std::string>> chains;           // the chain of each descent
  std::set<std::string> files;                            // names on "disk", upper case
  std::set<std::string> directories;                      // directories on "disk", upper case
  std::map<std::string, int> status_of;                   // exit status by line; else 0
  std::map<std::string, std::vector<std::string>> makes;  // line -> add-in paths it makes
  // line -> add-ins that someone else copies in while it runs
  std::map<std::string, std::vector<std::string>> copies_in;
  std::map<std::string, Tally> tally_of;      // descent line -> what the level counted
  std::map<std::string, std::string> links;   // directory -> where it leads
  std::set<std::string> symbolic_links;       // paths that are links themselves, upper case
  std::set<std::string> missing;              // paths where nothing lies, upper case
  std::map<std::string, std::int64_t> sizes;  // add-in sizes by upper-case path; else 0

  using common::CommandRunner::run;
  int run(std::string_view line, std::span<const std::string> environment) override {
    lines.emplace_back(line);
    const std::string walk = std::string(kWalkVariable) + "=";
    for (const std::string& entry : environment) {
      if (entry.rfind(walk, 0) == 0) {
        chains.push_back(parse_walk_chain(entry.substr(walk.size())));
        last_descent_ = std::string(line);
      }
    }
    const std::string document_entry = std::string(record::kSentDocumentVariable) + "=";
    for (const std::string& entry : environment) {
      if (entry.rfind(document_entry, 0) == 0)
        documents_sent[std::string(line)] = entry.substr(document_entry.size());
    }
    const std::string list_entry = std::string(dos::kMadeFilesVariable) + "=";
    std::vector<std::string>* list = nullptr;
    for (const std::string& entry : environment) {
      if (entry.rfind(list_entry, 0) == 0) list = &made_[entry.substr(list_entry.size())];
    }
    const auto made = makes.find(std::string(line));
    if (made != makes.end()) {
      for (const std::string& f : made->second) {
        files.insert(dos::ascii_upper(f));
        if (list != nullptr) list->push_back(dos::ascii_upper(f));
      }
    }
    // Another program put these files there meanwhile, not one of this run.
    const auto copied = copies_in.find(std::string(line));
    if (copied != copies_in.end()) {
      for (const std::string& f : copied->second) files.insert(dos::ascii_upper(f));
    }
    const auto it = status_of.find(std::string(line));
    return it == status_of.end() ? 0 : it->second;
  }
  std::string tally_file() override { return "TALLY"; }
  std::string replaced_file() override { return "REPLACED"; }
  // What the converters of every document recorded, as the test set it.
  common::ReplacedCharacters take_replaced(std::string_view) override { return replaced_each; }
  common::ReplacedCharacters replaced_each;
  void use_spelling(std::string_view record) override { spelling = record; }
  std::string spelling;  // the last record made this process's own
  // What the last descent line's level counted, as the test set it.
  Tally take_tally(std::string_view) override {
    const auto t = tally_of.find(last_descent_);
    return t == tally_of.end() ? Tally() : t->second;
  }
  // Each list holds what the lines run with it in their environment made.
  bool made_list(std::string* list, std::string* error) override {
    if (no_made_list) {
      *error = "cannot make a scratch folder: /tmp: No space left on device";
      return false;
    }
    *list = "MADE" + std::to_string(made_.size());
    made_[*list];
    return true;
  }
  // The add-ins on the list whose upper-case paths lie directly in dir, and
  // are not written again since (in `rewritten`).
  std::vector<MadeAddin> take_made(std::string_view list, std::string_view dir) override {
    std::vector<MadeAddin> found;
    for (const std::string& f : made_[std::string(list)]) {
      const std::size_t cut = f.find_last_of("\\/") + 1;  // npos + 1: no directory
      MadeAddin addin{f.substr(cut), {f, {}}};
      if (const auto size = sizes.find(f); size != sizes.end()) addin.file.version.size = size->second;
      if (separators_alike(f.substr(0, cut)) == separators_alike(dir) && still_made(addin)) {
        found.push_back(addin);
      }
    }
    return found;
  }
  bool still_made(const MadeAddin& addin) override {
    return files.count(addin.file.host_path) > 0 && rewritten.count(addin.file.host_path) == 0;
  }
  // Folders (upper case) another run holds; lock_folder finds them busy.
  std::set<std::string> busy_folders;
  std::vector<std::string> locks;  // "lock DIR", "wait", "release", in order
  dos::FolderLock::State lock_folder(std::string_view dir) override {
    locks.push_back("lock " + std::string(dir));
    return busy_folders.count(dos::ascii_upper(dir)) > 0 ? dos::FolderLock::State::busy
                                                         : dos::FolderLock::State::held;
  }
  bool wait_for_folder() override {
    locks.push_back("wait");
    return true;
  }
  void release_folder() override { locks.push_back("release"); }
  // The document as the upload step hands it to TELSO: its path, as given.
  std::string sent_document(std::string_view dos_path) override {
    return "DOCUMENT " + std::string(dos_path);
  }
  std::map<std::string, std::string> documents_sent;  // TELSO line -> the document it was handed
  // "about N: PATH...", "made N: PATH...", "gone N", N the lines run so far.
  std::vector<std::string> journal;
  void journal_temporaries(const std::vector<std::string>& dos_paths) override { note("about", dos_paths); }
  void journal_made(const std::vector<std::string>& dos_paths) override { note("made", dos_paths); }
  void journal_gone() override { note("gone", {}); }
  void note(const std::string& what, const std::vector<std::string>& paths) {
    std::string entry = what + " " + std::to_string(lines.size());
    for (const std::string& p : paths) entry += " " + p;
    journal.push_back(entry);
  }
  std::set<std::string> rewritten;  // add-ins (upper case) written again by someone else
  bool no_made_list = false;        // no list can be made
  bool in_use(std::string_view dos_path) override {
    return files.count(dos::ascii_upper(dos_path)) > 0 || directories.count(dos::ascii_upper(dos_path)) > 0;
  }
  std::vector<std::string> file_names(std::string_view dir) override {
    std::vector<std::string> names;
    const std::string d = dos::ascii_upper(dir);
    for (const std::string& f : files) {
      if (f.size() > d.size() && f.compare(0, d.size(), d) == 0 &&
          f.find_first_of("\\/", d.size()) == std::string::npos) {
        names.push_back(f.substr(d.size()));
      }
    }
    return names;
  }
  bool exists(std::string_view dos_path) override { return missing.count(dos::ascii_upper(dos_path)) == 0; }
  bool is_link(std::string_view dos_path) override {
    return symbolic_links.count(dos::ascii_upper(dos_path)) > 0;
  }
  bool is_directory(std::string_view dos_path) override {
    return directories.count(dos::ascii_upper(dos_path)) > 0;
  }
  // Directories are the same when their texts are, once "./", a trailing
  // separator and the links are taken into account.
  bool same_directory(std::string_view a, std::string_view b) override { return normal(a) == normal(b); }

 private:
  // Both separate, as on the host.
  std::string separators_alike(std::string_view dir) const {
    std::string d = normal(dir);
    std::replace(d.begin(), d.end(), '/', '\\');
    return d;
  }
  std::string last_descent_;
  std::map<std::string, std::vector<std::string>> made_;  // by list
  std::string normal(std::string_view dir) const {
    std::string d = dos::ascii_upper(dir);
    if (d.rfind("./", 0) == 0 || d.rfind(".\\", 0) == 0) d.erase(0, 2);
    if (d == ".") d.clear();
    if (!d.empty() && (d.back() == '/' || d.back() == '\\')) d.pop_back();
    const auto link = links.find(d);
    return link == links.end() ? d : link->second;
  }
};

// Content by path (upper case); everything else is Shift-JIS text.
class FakeIdentifier : public ContentIdentifier {
 public:
  std::map<std::string, Content> content_of;
  std::set<std::string> unreadable;

  bool identify(std::string_view dos_path, Content* content, std::string* error) override {
    const std::string key = dos::ascii_upper(dos_path);
    if (unreadable.count(key) > 0) {
      *error = "No such file or directory";
      return false;
    }
    const auto it = content_of.find(key);
    *content = it == content_of.end() ? shift_jis_text() : it->second;
    return true;
  }
};

}  // namespace batch
