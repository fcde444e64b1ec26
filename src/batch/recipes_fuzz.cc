// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: FOLMA's path splitting, short names and recipe building,
// for a document that a walk of a folder finds. The input is split at NUL bytes: the first
// byte of the first piece picks the kit's folder and the document's content,
// the rest of it is the walked folder, the second piece the document's name as
// the listing gives it, and every further piece another name in that folder.
// Every line the recipe builds must parse, and none may name a path outside
// the document's folder, hold a wildcard that COMMAND or a program would
// expand, or delete, overwrite or rename a file that lay there before.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "src/batch/dispatch.h"
#include "src/batch/file_queries.h"
#include "src/batch/path_pieces.h"
#include "src/batch/recipes.h"
#include "src/batch/short_names.h"
#include "src/batch/temporary_names.h"
#include "src/common/line_parser.h"
#include "src/common/word.h"
#include "src/dos/ascii_case.h"
#include "src/dos/path.h"

namespace {

// The folder's files as the recipe may ask about them, case-blind.
class FolderFiles : public batch::FileQueries {
 public:
  FolderFiles(std::set<std::string> in_use, std::vector<std::string> names)
      : in_use_(std::move(in_use)), names_(std::move(names)) {}
  bool in_use(std::string_view path) override { return in_use_.count(dos::ascii_upper(path)) != 0; }
  bool same_directory(std::string_view a, std::string_view b) override {
    return dos::ascii_upper(a) == dos::ascii_upper(b);
  }
  bool is_directory(std::string_view) override { return false; }
  std::vector<std::string> file_names(std::string_view) override { return names_; }

 private:
  std::set<std::string> in_use_;
  std::vector<std::string> names_;
};

constexpr const char* kKitPrograms[] = {"/opt/veskan/kit/FOLMA", "/home/a user/my kit/FOLMA",
                                        "C:\\KIT\\FOLMA", "FOLMA"};

batch::Content content_of(std::uint8_t pick) {
  static const char* const kMimes[] = {"text/plain",
                                       "text/html",
                                       "image/bmp",
                                       "image/gif",
                                       "image/jpeg",
                                       "video/mp4",
                                       "application/octet-stream",
                                       "inode/x-empty"};
  if (pick % 9 == 8) return batch::shift_jis_text();
  return batch::describe_mime(kMimes[pick % 9]);
}

bool is_option(const common::Word& word) {
  for (bool quoted : word.quoted) {
    if (quoted) return false;
  }
  for (const char* option : {"/0", "/8", "/C48", "/O", "/150", "/H"}) {
    if (word.text == option) return true;
  }
  return false;
}

bool has_unquoted_wildcard(const common::Word& word) {
  for (std::size_t i = 0; i < word.text.size(); ++i) {
    if (common::is_wildcard(word.text[i]) && !word.quoted[i]) return true;
  }
  return false;
}

struct Document {
  std::string dir;                 // D, as the pieces hold it
  std::set<std::string> existing;  // upper-cased paths of what lay there before
};

// A path of a line: in D, one component that names a file, no wildcard; and,
// when the command writes or removes it, nothing that lay there before.
void check_path(const common::Word& word, const Document& doc, bool changes_it) {
  const std::string& path = word.text;
  const std::size_t dir_length = dos::directory_part_length(path);
  const std::string_view name = std::string_view(path).substr(dir_length);
  if (path.substr(0, dir_length) != doc.dir) std::abort();
  if (name.empty() || name == "." || name == "..") std::abort();
  if (has_unquoted_wildcard(word)) std::abort();
  if (changes_it && doc.existing.count(dos::ascii_upper(path)) != 0) std::abort();
}

void check_line(const std::string& line, const batch::PathPieces& p, const Document& doc) {
  common::ParsedLine parsed;
  std::string error;
  if (!common::parse_command_line(line, &parsed, &error) || parsed.words.empty()) std::abort();
  const common::Word& command = parsed.words[0];
  const bool builtin = command.text == "COPY" || command.text == "DEL" || command.text == "REN";
  if (!builtin) {
    // A program of the kit's folder, by its bare name there.
    if (command.text.substr(0, p.program_dir.size()) != p.program_dir) std::abort();
    if (dos::directory_part_length(command.text) != p.program_dir.size()) std::abort();
  }
  for (std::size_t i = 1; i < parsed.words.size(); ++i) {
    const common::Word& word = parsed.words[i];
    if (!builtin && is_option(word)) continue;
    if (command.text == "REN" && i == 2) {
      // REN's new name is a bare name in the same folder; COMMAND's REN
      // refuses any other (one that begins like a drive, "C:X.BMP"), and
      // nothing is renamed.
      if (dos::directory_part_length(word.text) != 0) continue;
      if (has_unquoted_wildcard(word)) std::abort();
      common::Word renamed = word;
      renamed.text = doc.dir + word.text;
      renamed.quoted.insert(renamed.quoted.begin(), doc.dir.size(), true);
      check_path(renamed, doc, true);
      continue;
    }
    const bool changes_it =
        command.text == "DEL" || command.text == "REN" || (command.text == "COPY" && i == 2);
    check_path(word, doc, changes_it);
  }
  // COMMAND takes a redirection's file literally: a wildcard there is no pattern.
  auto literal = [](const std::string& text) {
    common::Word word(text);
    word.quoted.assign(text.size(), true);
    return word;
  };
  if (parsed.has_input) check_path(literal(parsed.input), doc, false);
  if (parsed.output_mode != common::OutputMode::none && parsed.output != "NUL") {
    check_path(literal(parsed.output), doc, true);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t pick = data[0];
  std::vector<std::string> pieces(1);
  for (std::size_t i = 1; i < size; ++i) {
    if (data[i] == 0)
      pieces.emplace_back();
    else
      pieces.back().push_back(static_cast<char>(data[i]));
  }
  if (pieces.size() < 2) return 0;
  const std::string& folder = pieces[0];
  const std::string& name = pieces[1];
  // A listing gives no hidden name, no name with a separator of the host, and
  // the builder refuses a listed name holding a backslash.
  if (folder.empty() || name.empty() || name[0] == '.' || name.find_first_of("/\\") != std::string::npos) {
    return 0;
  }
  const batch::PathPieces p = batch::split_argument(kKitPrograms[(pick >> 4) % 4], folder + "\\" + name);

  Document doc;
  doc.dir = p.dir;
  std::vector<std::string> listed = {name};
  for (std::size_t i = 2; i < pieces.size(); ++i) {
    if (!pieces[i].empty()) listed.push_back(pieces[i]);
  }
  for (const std::string& other : listed) doc.existing.insert(dos::ascii_upper(p.dir + other));
  const batch::Content content = content_of(pick & 15);
  const batch::Dispatch choice = batch::dispatch(p.extension, content);
  if (choice.recipe == nullptr) return 0;

  // The folder's documents that share a short name, as the builder finds them
  // (all of the document's content here), give it a distinct one.
  std::vector<std::string> upper;
  for (const std::string& other : listed) upper.push_back(dos::ascii_upper(other));
  std::sort(upper.begin(), upper.end());
  upper.erase(std::unique(upper.begin(), upper.end()), upper.end());
  std::map<std::string, int> sharing;
  for (const std::string& other : upper) ++sharing[batch::split_argument("", other).short_name];
  std::vector<batch::FolderDocument> documents;
  for (const std::string& other : upper) {
    const batch::PathPieces q = batch::split_argument("", other);
    const batch::Dispatch d = batch::dispatch(q.extension, content);
    if (sharing[q.short_name] > 1 && d.recipe != nullptr && d.recipe->build != nullptr) {
      documents.push_back({other, d.recipe->naming});
    }
  }
  batch::PathPieces named = p;
  named.short_name = batch::distinct_short_name(p.last, documents);

  FolderFiles files(doc.existing, listed);
  batch::TemporaryNames names(&files);
  batch::RecipePlan plan;
  std::string error;
  if (!batch::recipe_commands(*choice.recipe, named, content, &names, &plan, &error)) return 0;
  for (const std::string& line : plan.steps) check_line(line, named, doc);
  for (const std::string& line : plan.cleanup) check_line(line, named, doc);
  return 0;
}
