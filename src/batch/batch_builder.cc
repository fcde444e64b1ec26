#include "src/batch/batch_builder.h"

#include <algorithm>
#include <map>
#include <optional>

#include "src/batch/dispatch.h"
#include "src/batch/path_pieces.h"
#include "src/batch/recipes.h"
#include "src/batch/short_names.h"
#include "src/batch/temporary_names.h"
#include "src/batch/walk_chain.h"
#include "src/common/document_title.h"
#include "src/common/exit_status.h"
#include "src/common/line_builder.h"
#include "src/dos/ascii_case.h"
#include "src/dos/path.h"
#include "src/dos/signal_cleanup.h"
#include "src/dos/spelling_record.h"

namespace batch {
namespace {

std::string_view own_name(Variant v) { return v == Variant::folma_tx ? "FOLMA&TX" : "FOLMA"; }

struct Run {
  const BuilderSetup& setup;
  BatchHost* host;
  common::CommandRunner* runner;
  ContentIdentifier* identifier;
  std::ostream* err;
  Tally tally;
  bool descent_failed = false;
  std::map<std::string, Content> contents;                        // by DOS path
  std::map<std::string, std::vector<FolderDocument>> folders;     // by D as spelt
  std::map<std::string, std::vector<std::string>> listings = {};  // by D as spelt
  long documents = 0;  // among the arguments, when they are counted
  long documents_read = 0;
  std::string spelling = {};  // the record for the current argument
  // The add-ins of the folder D of the last document, as its recipe left them,
  // sorted: where the next document lies in the same folder, its recipe's
  // add-ins are told from these, for nothing but a recipe makes add-ins. (Those
  // that an upload deleted since then can match nothing that is made later.)
  std::optional<std::string> addins_dir = {};
  std::vector<AddinFile> addins = {};
};

// Every line runs with the spelling record of the current argument, so that
// its upper-cased paths lead where the user spelt them.
int run_line(Run* run, std::string_view line, std::vector<std::string> environment = {}) {
  environment.push_back(std::string(dos::kSpellingVariable) + "=" + run->spelling);
  return run->runner->run(line, environment);
}

// The record for one argument: what the levels above recorded, the kit's own
// folder, the argument and its folder, each as spelt. The folder counts on its
// own: the names made beside a document ("MEMO00.adi", "MEMO.TX1") do not
// begin with the document's name, nor those of a pattern's files with the
// pattern.
void spell(Run* run, const std::string& argument) {
  const std::string& program = run->setup.program_path;
  const std::size_t dir = program.find_last_of("\\/");
  std::string record = run->setup.spelling;
  if (dir != std::string::npos) record = dos::add_spelling(record, program.substr(0, dir + 1));
  const std::string spelt = dos::restore_spelling(argument, run->setup.spelling);
  record = dos::add_spelling(record, spelt.substr(0, dos::directory_part_length(spelt)));
  record = dos::add_spelling(record, spelt);
  run->spelling = record;
  run->host->use_spelling(record);
}

// `by_extension`: the recipe the file's extension picks.
bool identify(Run* run, const std::string& path, const RecipeEntry& by_extension, Content* content,
              std::string* error) {
  const auto known = run->contents.find(path);
  if (known != run->contents.end()) {
    *content = known->second;
    return true;
  }
  const bool identified = by_extension.takes(shift_jis_text())
                              ? run->identifier->identify_for_text(path, content, error)
                              : run->identifier->identify(path, content, error);
  if (!identified) return false;
  run->contents[path] = *content;
  return true;
}

// The names of the folder's files, listed once per folder.
const std::vector<std::string>& listing(Run* run, const std::string& dir) {
  const auto known = run->listings.find(dir);
  if (known != run->listings.end()) return known->second;
  return run->listings[dir] = run->host->file_names(dir);
}

// The documents of the folder that share their short name with another file,
// with the naming of the recipe each would take; made once per folder, and
// only those files are identified. `dir` is spelt as the user spelt it, so
// each name, as listed, leads to that file alone.
const std::vector<FolderDocument>& folder_documents(Run* run, const std::string& dir) {
  const auto known = run->folders.find(dir);
  if (known != run->folders.end()) return known->second;
  std::vector<std::pair<std::string, std::string>> names;  // upper-cased, as listed
  for (const std::string& name : listing(run, dir)) {
    names.emplace_back(dos::ascii_upper(name), name);
  }
  std::sort(names.begin(), names.end());
  std::map<std::string, int> sharing;
  for (const auto& [upper, name] : names) ++sharing[split_argument("", upper).short_name];
  std::vector<FolderDocument>& documents = run->folders[dir];
  for (const auto& [upper, name] : names) {
    const PathPieces p = split_argument("", upper);
    const RecipeEntry& by_extension = pick_recipe(p.extension);
    if (sharing[p.short_name] < 2 || by_extension.build == nullptr) continue;
    Content content;
    std::string error;
    if (!identify(run, dir + name, by_extension, &content, &error)) continue;
    const Dispatch choice = dispatch(p.extension, content);
    if (choice.recipe != nullptr) documents.push_back({name, choice.recipe->naming});
  }
  return documents;
}

// The names of `dir` that `name` gives when upper-cased, when there are more
// than one and `name` is none of them: an upper-cased path cannot lead to one
// of them rather than another.
std::vector<std::string> ambiguous_names(Run* run, const std::string& dir, const std::string& name) {
  std::vector<std::string> alike;
  const std::string upper = dos::ascii_upper(name);
  for (const std::string& listed : listing(run, dir)) {
    if (listed == name) return {};
    if (dos::ascii_upper(listed) == upper) alike.push_back(listed);
  }
  if (alike.size() < 2) alike.clear();
  return alike;
}

void descend(Run* run, const PathPieces& p) {
  const std::string dir = p.dir + p.last;
  for (const std::string& walking : run->setup.walk) {
    if (run->host->same_directory(walking, dir)) {
      *run->err << dir << ": leads back to a directory being walked; not walked again\n";
      return;
    }
  }
  std::string line, error;
  if (!common::LineBuilder()
           .name(p.program_dir + std::string(own_name(run->setup.variant)))
           .text(" ")
           .name(dir)
           .text("\\*.*")
           .finish(&line, &error)) {
    *run->err << error << "\n";
    ++run->tally.failed;
    return;
  }
  std::vector<std::string> chain = run->setup.walk;
  chain.push_back(dir);
  const std::string tally_file = run->host->tally_file();
  if (run_line(run, line,
               {std::string(kWalkVariable) + "=" + format_walk_chain(chain),
                std::string(kTallyVariable) + "=" + tally_file}) != 0) {
    run->descent_failed = true;
  }
  run->tally.add(run->host->take_tally(tally_file));
}

// The name a failed step goes by: its program's bare name, or the built-in.
std::string step_name(std::string_view line) {
  std::string_view word;
  if (!line.empty() && line.front() == '"') {
    word = line.substr(1, line.find('"', 1) - 1);
  } else {
    word = line.substr(0, line.find(' '));
  }
  const std::size_t dir = word.find_last_of("\\/");
  return std::string(dir == std::string_view::npos ? word : word.substr(dir + 1));
}

// The add-ins of `after` that are not in `sorted_before`, or were written
// again; searched sorted, so that a folder of n add-ins costs n log n a
// document, not n².
std::vector<std::string> new_addins(const std::vector<AddinFile>& sorted_before,
                                    const std::vector<AddinFile>& after) {
  std::vector<std::string> made;
  for (const AddinFile& a : after) {
    if (!std::binary_search(sorted_before.begin(), sorted_before.end(), a)) made.push_back(a.name);
  }
  return made;
}

std::vector<AddinFile> sorted(std::vector<AddinFile> addins) {
  std::sort(addins.begin(), addins.end());
  return addins;
}

// FOLMA&TX's upload step: TELSO is given the add-ins this document gave (or
// the add-in that was given), by name. Those the run made are deleted once
// TELSO confirms that all of them were sent; an add-in of the user's is never
// deleted.
void upload(Run* run, const PathPieces& p, const std::vector<std::string>& names, bool made_by_run) {
  if (names.empty()) return;
  common::LineBuilder send;
  send.name(p.program_dir + "TELSO");
  for (const std::string& name : names) send.text(" ").name(p.dir + name);
  std::string line, error;
  if (!send.finish(&line, &error)) {
    *run->err << error << "\n";
    run->tally.not_sent += static_cast<long>(names.size());
    return;
  }
  if (run_line(run, line) != 0) {
    *run->err << "upload failed: add-ins kept in " << (p.dir.empty() ? "the current directory" : p.dir)
              << "\n";
    run->tally.not_sent += static_cast<long>(names.size());
    return;
  }
  run->tally.sent += static_cast<long>(names.size());
  if (!made_by_run) return;
  for (const std::string& name : names) {
    if (common::LineBuilder().text("DEL ").name(p.dir + name).text(" >NUL").finish(&line, &error)) {
      run_line(run, line);
    }
  }
}

void fail(Run* run, const PathPieces& p, std::string_view why) {
  *run->err << "failed: " << p.last << ": " << why << "\n";
  ++run->tally.failed;
}

// Runs the plan's steps up to the first that fails; then its temporaries go.
bool run_steps(Run* run, const PathPieces& p, const RecipePlan& plan) {
  std::vector<std::string> environment;
  if (!plan.titled_file.empty()) {
    environment.push_back(std::string(common::kDocumentTitleVariable) + "=" +
                          common::encode_document_title(plan.titled_file, plan.document));
  }
  for (const std::string& step : plan.steps) {
    const int status = run_line(run, step, environment);
    if (status == 0) continue;
    for (const std::string& cleanup : plan.cleanup) run_line(run, cleanup);
    fail(run, p,
         step_name(step) + " ended with status " + std::to_string(status) + "; nothing more is done for it");
    return false;
  }
  return true;
}

void handle_file(Run* run, const PathPieces& p) {
  *run->err << "\nread " << p.dir << p.base << p.extension;
  if (run->setup.count_documents) {
    *run->err << " (" << ++run->documents_read << " of " << run->documents << ")";
  }
  *run->err << "\n";
  ++run->tally.read;
  const bool uploads = run->setup.variant == Variant::folma_tx;
  const RecipeEntry& by_extension = pick_recipe(p.extension);
  if (by_extension.build == nullptr) {
    if (uploads && run->host->in_use(p.dir + p.last)) upload(run, p, {p.last}, false);
    return;
  }
  // The document as its lookups reach it: the argument as spelt, so that
  // names differing only in case are told apart.
  const std::string spelt = dos::restore_spelling(p.dir + p.last, run->spelling);
  const std::size_t cut = spelt.rfind('/') + 1;  // npos + 1: no directory
  const std::string spelt_dir = spelt.substr(0, cut);
  const std::string spelt_last = spelt.substr(cut);
  const std::vector<std::string> alike = ambiguous_names(run, spelt_dir, spelt_last);
  if (!alike.empty()) {
    *run->err << "failed: " << spelt_last << ": names ";
    for (std::size_t i = 0; i < alike.size(); ++i) *run->err << (i ? " and " : "") << alike[i];
    *run->err << ", which differ only in case; give it as it is spelt\n";
    ++run->tally.failed;
    return;
  }
  Content content;
  std::string error;
  if (!identify(run, spelt, by_extension, &content, &error)) return fail(run, p, error);
  const Dispatch choice = dispatch(p.extension, content);
  if (choice.recipe == nullptr) {
    *run->err << "skipped: " << p.last << ": " << choice.reason << "\n";
    ++run->tally.skipped[choice.kind];
    return;
  }
  PathPieces named = p;
  named.short_name = distinct_short_name(spelt_last, folder_documents(run, spelt_dir));
  TemporaryNames names(run->host);
  RecipePlan plan;
  if (!recipe_commands(*choice.recipe, named, content, &names, &plan, &error)) {
    *run->err << error << "\n";
    ++run->tally.failed;
    return;
  }
  // Each was free when chosen: whatever lies there on a signal, the recipe made.
  std::vector<dos::RemoveOnSignal> on_signal;
  for (const std::string& name : names.temporaries()) {
    on_signal.emplace_back(dos::creation_path(name), dos::RemoveOnSignal::Kind::file);
  }
  if (run->addins_dir != p.dir) {
    run->addins = sorted(run->host->list_addins(p.dir));
    run->addins_dir = p.dir;
  }
  const bool ran = run_steps(run, p, plan);
  std::vector<AddinFile> after = run->host->list_addins(p.dir);
  const std::vector<std::string> made = new_addins(run->addins, after);
  run->addins = sorted(std::move(after));
  run->tally.made += static_cast<long>(made.size());
  if (ran && made.empty()) fail(run, p, "no add-in was made");
  if (uploads) upload(run, p, made, true);
}

// Inside a descent every argument is the walked directory, a separator and a
// name from its listing. A backslash in that name would be taken for a
// separator by every command line, and lead elsewhere.
bool listed_name_holds_backslash(const BuilderSetup& setup, std::string_view argument) {
  if (setup.walk.empty()) return false;
  const std::string& dir = setup.walk.back();
  if (argument.size() <= dir.size() + 1 || argument.substr(0, dir.size()) != dir) return false;
  return argument.substr(dir.size() + 1).find('\\') != std::string_view::npos;
}

// A descent into an empty directory hands the pattern back unexpanded.
bool is_empty_directory_pattern(const BuilderSetup& setup, std::string_view argument) {
  return !setup.walk.empty() && argument == setup.walk.back() + "\\*.*";
}

enum class ArgumentKind { refused, directory, document, nothing };

// Split like any other, an empty argument would be walked as "\*.*", the
// root of the whole disk, which no one asks for that way.
ArgumentKind kind_of(Run* run, const std::string& argument, PathPieces* pieces) {
  spell(run, argument);
  if (argument.empty() || listed_name_holds_backslash(run->setup, argument)) {
    return ArgumentKind::refused;
  }
  *pieces = split_argument(run->setup.program_path, argument);
  if (pieces->last.empty() || run->host->is_directory(pieces->dir + pieces->last)) {
    return ArgumentKind::directory;
  }
  if (is_empty_directory_pattern(run->setup, pieces->dir + pieces->last) &&
      !run->host->in_use(pieces->dir + pieces->last)) {
    return ArgumentKind::nothing;
  }
  return ArgumentKind::document;
}

void handle_argument(Run* run, const std::string& argument) {
  PathPieces pieces;
  switch (kind_of(run, argument, &pieces)) {
    case ArgumentKind::refused:
      if (argument.empty()) {
        *run->err << "empty argument: names no file or folder; skipped\n";
      } else {
        *run->err << argument.substr(run->setup.walk.back().size() + 1)
                  << ": cannot use a name holding a backslash in a command; skipped\n";
        ++run->tally.failed;
      }
      return;
    case ArgumentKind::directory:
      return descend(run, pieces);
    case ArgumentKind::document:
      return handle_file(run, pieces);
    case ArgumentKind::nothing:
      return;
  }
}

}  // namespace

int run_batch_builder(const BuilderSetup& setup, const std::vector<std::string>& arguments, BatchHost* host,
                      common::CommandRunner* runner, ContentIdentifier* identifier, std::ostream* err,
                      Tally* tally) {
  *err << "\nMulti Add-In creator for VESKAN\n";
  if (arguments.empty()) {
    *err << "usage: " << setup.program_path << " filename\n";
    return common::kStatusFailed;
  }
  Run run{setup, host, runner, identifier, err, {}, false, {}, {}};
  if (setup.count_documents) {
    PathPieces pieces;
    for (const std::string& argument : arguments) {
      if (kind_of(&run, argument, &pieces) == ArgumentKind::document) ++run.documents;
    }
  }
  for (const std::string& argument : arguments) handle_argument(&run, argument);
  if (setup.top_level) {
    *err << "\n" << summary_line(run.tally, setup.variant == Variant::folma_tx) << "\n";
  }
  if (tally != nullptr) *tally = run.tally;
  return run.tally.all_done() && !run.descent_failed ? 0 : common::kStatusSomethingFailed;
}

}  // namespace batch
