// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/batch/batch_builder.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <span>

#include "src/batch/dispatch.h"
#include "src/batch/path_pieces.h"
#include "src/batch/recipes.h"
#include "src/batch/short_names.h"
#include "src/batch/skip_rules.h"
#include "src/batch/temporary_names.h"
#include "src/batch/walk_chain.h"
#include "src/common/document_title.h"
#include "src/common/exit_status.h"
#include "src/common/line_builder.h"
#include "src/common/line_time.h"
#include "src/dos/ascii_case.h"
#include "src/dos/path.h"
#include "src/dos/signal_cleanup.h"
#include "src/dos/spelling_record.h"
#include "src/record/sent_document.h"

namespace batch {
namespace {

std::string_view own_name(Variant v) { return v == Variant::folma_tx ? "FOLMA&TX" : "FOLMA"; }

// The beginnings of the add-in names that the documents of one folder give,
// upper-cased: a short name (numbered where its group needs it), followed by
// a block suffix, and a whole base name for a timetable.
struct AddinStems {
  std::set<std::string> short_names;
  std::set<std::string> bases;
};

struct Run {
  const BuilderSetup& setup;
  BatchHost* host;
  common::CommandRunner* runner;
  ContentIdentifier* identifier;
  std::ostream* err;
  Tally tally = {};
  bool descent_failed = false;
  std::map<std::string, Content> contents = {};                     // by DOS path
  std::map<std::string, std::vector<FolderDocument>> folders = {};  // by D as spelt
  std::map<std::string, std::vector<std::string>> listings = {};    // by D as spelt
  std::map<std::string, AddinStems> stems = {};                     // by D as spelt
  long documents = 0;  // among the arguments, when they are counted
  long documents_read = 0;
  std::string spelling = {};  // the record for the current argument
  bool link_lost = false;     // TELSO ended the sending: the link failed (its line says so)

  // The folder (as spelt) whose lock this level holds, when it holds one.
  std::optional<std::string> locked_dir = {};
  bool stopped = false;  // another run writes where this one was to, and it does not wait
};

// This level's writes in the folder dir (as spelt) wait for any other run's
// there: the level holds that folder's lock, the only one it holds. A level
// holds the folder of the documents it was given and the folder it descends
// into while the level below works there; the level below does not lock its
// walked folder, which its parent holds for it. So locks are taken from the
// top of a tree down, and no two runs wait for each other. False when this
// level is to stop (KIT_NO_WAIT).
bool hold_folder(Run* run, const std::string& dir) {
  if (run->locked_dir && (*run->locked_dir == dir || run->host->same_directory(*run->locked_dir, dir))) {
    return true;
  }
  run->locked_dir.reset();
  switch (run->host->lock_folder(dir)) {
    case dos::FolderLock::State::held:
      break;
    case dos::FolderLock::State::unavailable:
      return true;  // a folder that cannot be locked (no locks on its file system) is written unguarded
    case dos::FolderLock::State::busy: {
      const std::string shown = dir.empty() ? "the current folder" : dir;
      if (run->setup.no_wait) {
        *run->err << "another run is making add-ins in " << shown << "; not waiting for it, as "
                  << kNoWaitVariable << " is set\n";
        run->stopped = true;
        return false;
      }
      *run->err << "another run is making add-ins in " << shown << "; waiting for it to finish\n";
      if (!run->host->wait_for_folder()) return true;
      break;
    }
  }
  run->locked_dir = dir;
  return true;
}

void release_folder(Run* run) {
  run->locked_dir.reset();
  run->host->release_folder();
}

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
    // What a walk leaves out takes no number from a document.
    if (skip_rule(name, EntryKind::file, {}).skip == Skip::none)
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
  if (!hold_folder(run, dos::restore_spelling(dir, run->spelling))) return;
  const std::string tally_file = run->host->tally_file();
  const int status =
      run_line(run, line,
               {std::string(kWalkVariable) + "=" + format_walk_chain(chain),
                std::string(kTallyVariable) + "=" + tally_handover(run->setup.mark, tally_file)});
  release_folder(run);
  if (status != 0) run->descent_failed = true;
  if (status == common::kStatusUploadFailed) run->link_lost = true;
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

// FOLMA&TX's upload step: TELSO is given the add-ins this document gave (or
// the add-in that was given), by name. True when TELSO confirmed that all of
// them were sent.
bool upload(Run* run, const PathPieces& p, const std::vector<std::string>& names,
            const std::string& document = "") {
  if (names.empty()) return false;
  common::LineBuilder send;
  send.name(p.program_dir + "TELSO");
  for (const std::string& name : names) send.text(" ").name(p.dir + name);
  std::string line, error;
  if (!send.finish(&line, &error)) {
    *run->err << error << "\n";
    run->tally.not_sent += static_cast<long>(names.size());
    return false;
  }
  if (const int status = run_line(run, line, {std::string(record::kSentDocumentVariable) + "=" + document});
      status != 0) {
    run->link_lost = status == common::kStatusUploadFailed;
    *run->err << "upload failed: add-ins kept in " << (p.dir.empty() ? "the current directory" : p.dir)
              << "\n";
    run->tally.not_sent += static_cast<long>(names.size());
    return false;
  }
  run->tally.sent += static_cast<long>(names.size());
  return true;
}

// Deletes the add-ins the run made that are still as it made them; one that
// was written again or replaced since is someone else's now.
void delete_made(Run* run, const PathPieces& p, const std::vector<MadeAddin>& made) {
  std::string line, error;
  for (const MadeAddin& addin : made) {
    if (!run->host->still_made(addin)) continue;
    if (common::LineBuilder().text("DEL ").name(p.dir + addin.name).text(" >NUL").finish(&line, &error)) {
      run_line(run, line);
    }
  }
}

// Those of the add-ins whose names the folder did not hold when this level
// first listed it. One that it held (an earlier FOLMA made it) is the user's:
// its document's recipe made it again and it was sent, but it stays.
std::vector<MadeAddin> new_to_the_folder(Run* run, const std::string& dir, std::vector<MadeAddin> made) {
  const std::vector<std::string>& before = listing(run, dir);  // in byte order
  std::erase_if(made, [&](const MadeAddin& addin) {
    return std::binary_search(before.begin(), before.end(), addin.name);
  });
  return made;
}

// The folder of a path as spelt, and the name in it.
std::pair<std::string, std::string> folder_and_name(const std::string& spelt) {
  const std::size_t cut = spelt.rfind('/') + 1;  // npos + 1: no directory
  return {spelt.substr(0, cut), spelt.substr(cut)};
}

// The folder of a path, as the user spelt it, and the name in it.
std::pair<std::string, std::string> spelt_parts(Run* run, const std::string& dos_path) {
  return folder_and_name(dos::restore_spelling(dos_path, run->spelling));
}

// A document that makes more add-ins than this is told with their time on
// the line, which is the user's scarcest resource.
constexpr std::size_t kManyAddins = 20;

// "BIG.LOG: 108 add-ins, 3317760 bytes; about 14:24 on the line at 38400 bit/s".
void tell_many_addins(Run* run, const PathPieces& p, const std::vector<MadeAddin>& made) {
  std::int64_t bytes = 0;
  for (const MadeAddin& addin : made) bytes += addin.file.version.size;
  *run->err << spelt_parts(run, p.dir + p.last).second << ": " << made.size() << " add-ins, " << bytes
            << " bytes; about " << common::line_minutes_and_seconds(bytes) << " on the line at "
            << common::kLineBitsPerSecond << " bit/s\n";
}

// The characters of the document that Shift-JIS lacks, counted for it and
// for the summary.
void tell_replaced(Run* run, std::string_view name, const common::ReplacedCharacters& replaced) {
  if (replaced.total() == 0) return;
  *run->err << name << ": " << replaced.total() << (replaced.total() == 1 ? " character" : " characters")
            << " Shift-JIS lacks: " << replaced.read << " written as "
            << (replaced.read == 1 ? "its" : "their") << " reading (\xC3\xA9 as e), " << replaced.lost
            << " as \xE3\x80\x93\n";
  run->tally.replaced += replaced.total();
  run->tally.lost += replaced.lost;
}

// A document's own lines name it as the user spells it (Photo.png, not
// PHOTO.PNG), as its add-ins' titles do.
void fail(Run* run, const PathPieces& p, std::string_view why) {
  *run->err << "failed: " << spelt_parts(run, p.dir + p.last).second << ": " << why << "\n";
  ++run->tally.failed;
}

// Runs the plan's steps up to the first that fails; then its temporaries go.
bool run_steps(Run* run, const PathPieces& p, const RecipePlan& plan,
               const std::vector<std::string>& temporaries, const std::string& made_list,
               const std::string& replaced_file) {
  std::vector<std::string> environment = {std::string(dos::kMadeFilesVariable) + "=" + made_list,
                                          std::string(common::kReplacedVariable) + "=" + replaced_file};
  if (!plan.titled_file.empty()) {
    // The add-ins' titles name the document as the user spells it
    // (Documents\memo.txt, not DOCUMENTS\MEMO.TXT), with DOS separators.
    std::string document = dos::restore_spelling(plan.document, run->spelling);
    std::replace(document.begin(), document.end(), '/', '\\');
    environment.push_back(std::string(common::kDocumentTitleVariable) + "=" +
                          common::encode_document_title(plan.titled_file, document));
  }
  const auto run_all = [&](std::span<const std::string> steps) {
    for (const std::string& step : steps) {
      const int status = run_line(run, step, environment);
      if (status == 0) {
        run->host->journal_made(temporaries);
        continue;
      }
      for (const std::string& cleanup : plan.cleanup) run_line(run, cleanup);
      fail(
          run, p,
          step_name(step) + " ended with status " + std::to_string(status) + "; nothing more is done for it");
      return false;
    }
    return true;
  };
  const std::span<const std::string> steps(plan.steps);
  if (plan.turn_file.empty()) return run_all(steps);
  if (!run_all(steps.first(plan.turn_after))) return false;
  return run_all(run->host->in_use(plan.turn_file) ? std::span<const std::string>(plan.turn_steps)
                                                   : steps.subspan(plan.turn_after));
}

// Says that the document is read ("read" and its path, with its number when
// the documents are counted), and counts it.
void announce(Run* run, const PathPieces& p) {
  *run->err << "\nread " << p.dir << p.base << p.extension;
  if (run->setup.count_documents) {
    *run->err << " (" << ++run->documents_read << " of " << run->documents << ")";
  }
  *run->err << "\n";
  ++run->tally.read;
}

// The recipe that converts the document, whose content it sets; null after the
// line that says why not, for a name that stands for more than one file, a
// content that cannot be told, or a document that is skipped.
const RecipeEntry* choose_recipe(Run* run, const PathPieces& p, const std::string& spelt,
                                 const std::string& spelt_dir, const std::string& spelt_last,
                                 Content* content) {
  const std::vector<std::string> alike = ambiguous_names(run, spelt_dir, spelt_last);
  if (!alike.empty()) {
    *run->err << "failed: " << spelt_last << ": names ";
    for (std::size_t i = 0; i < alike.size(); ++i) *run->err << (i ? " and " : "") << alike[i];
    *run->err << ", which differ only in case; give it as it is spelt\n";
    ++run->tally.failed;
    return nullptr;
  }
  std::string error;
  if (!identify(run, spelt, pick_recipe(p.extension), content, &error)) {
    fail(run, p, error);
    return nullptr;
  }
  const Dispatch choice = dispatch(p.extension, *content);
  if (choice.recipe == nullptr) {
    *run->err << "skipped: " << spelt_last << ": " << choice.reason << "\n";
    ++run->tally.skipped[choice.kind];
  }
  return choice.recipe;
}

// The recipe's plan for the document, its temporary files named through
// *names; false after the line that says which name cannot be put into a line.
bool plan_recipe(Run* run, const PathPieces& p, const RecipeEntry& recipe, const Content& content,
                 const std::string& spelt_dir, const std::string& spelt_last, TemporaryNames* names,
                 RecipePlan* plan) {
  PathPieces named = p;
  named.short_name = distinct_short_name(spelt_last, folder_documents(run, spelt_dir));
  std::string error;
  if (!recipe_commands(recipe, named, content, names, plan, &error)) {
    // The line names the user's file, not the name of a copy the recipe
    // would have made of it (SAY "H.TXT for say "hi".txt).
    *run->err << "failed: " << spelt_last << ": " << error.substr(0, error.find(": ")) << "\n";
    ++run->tally.failed;
    return false;
  }
  return true;
}

// Runs the plan's lines and sets *made to the add-ins they made; false after
// the failure is told and what they made is deleted.
bool run_recipe(Run* run, const PathPieces& p, const RecipePlan& plan,
                const std::vector<std::string>& temporaries, const std::string& spelt_dir,
                const std::string& spelt_last, std::vector<MadeAddin>* made) {
  std::string made_list, error;
  if (!run->host->made_list(&made_list, &error)) {
    fail(run, p, error);
    return false;
  }
  // Recorded before any is made: what a kill leaves of them, a later run removes.
  run->host->journal_temporaries(temporaries);
  const std::string replaced_file = run->host->replaced_file();
  const bool ran = run_steps(run, p, plan, temporaries, made_list, replaced_file);
  if (ran) tell_replaced(run, spelt_last, run->host->take_replaced(replaced_file));
  run->host->journal_gone();
  *made = run->host->take_made(made_list, spelt_dir);
  // A document that failed gives no add-ins: those made before the failure
  // (the first blocks of a text when the disk filled) go.
  if (!ran) delete_made(run, p, *made);
  return ran;
}

// Counts the add-ins a recipe made, says when they are many, fails a recipe
// that made none, and for FOLMA&TX sends them and deletes those that arrived.
void deliver(Run* run, const PathPieces& p, const std::string& spelt, const std::string& spelt_dir,
             const std::vector<MadeAddin>& made) {
  run->tally.made += static_cast<long>(made.size());
  if (made.size() > kManyAddins) tell_many_addins(run, p, made);
  if (made.empty()) return fail(run, p, "no add-in was made");
  if (run->setup.variant != Variant::folma_tx) return;
  std::vector<std::string> made_names;
  for (const MadeAddin& addin : made) made_names.push_back(addin.name);
  if (upload(run, p, made_names, run->host->sent_document(spelt))) {
    delete_made(run, p, new_to_the_folder(run, spelt_dir, made));
  }
}

void handle_file(Run* run, const PathPieces& p) {
  // The document as its lookups reach it: the argument as spelt, so that
  // names differing only in case are told apart.
  const std::string spelt = dos::restore_spelling(p.dir + p.last, run->spelling);
  const auto [spelt_dir, spelt_last] = folder_and_name(spelt);
  // A level of the descent works in the folder its parent holds for it.
  if (run->setup.walk.empty() && !hold_folder(run, spelt_dir)) return;
  announce(run, p);
  Content content;
  const RecipeEntry* recipe = choose_recipe(run, p, spelt, spelt_dir, spelt_last, &content);
  if (recipe == nullptr) return;
  TemporaryNames names(run->host);
  RecipePlan plan;
  if (!plan_recipe(run, p, *recipe, content, spelt_dir, spelt_last, &names, &plan)) return;
  // Each was free when chosen: whatever lies there on a signal, the recipe made.
  std::vector<dos::RemoveOnSignal> on_signal;
  for (const std::string& name : names.temporaries()) {
    on_signal.emplace_back(dos::creation_path(name), dos::RemoveOnSignal::Kind::file);
  }
  std::vector<MadeAddin> made;
  if (!run_recipe(run, p, plan, names.temporaries(), spelt_dir, spelt_last, &made)) return;
  deliver(run, p, spelt, spelt_dir, made);
}

// Inside a descent every argument is the walked directory, a separator and a
// name from its listing: that name, or nothing for an argument of the
// command line.
std::string_view listed_name(const BuilderSetup& setup, std::string_view argument) {
  if (setup.walk.empty()) return {};
  const std::string& dir = setup.walk.back();
  if (argument.size() <= dir.size() + 1 || argument.substr(0, dir.size()) != dir) return {};
  return argument.substr(dir.size() + 1);
}

// A backslash in a listed name would be taken for a separator by every
// command line, and lead elsewhere.
bool listed_name_holds_backslash(const BuilderSetup& setup, std::string_view argument) {
  return listed_name(setup, argument).find('\\') != std::string_view::npos;
}

// A descent into an empty directory hands the pattern back unexpanded.
bool is_empty_directory_pattern(const BuilderSetup& setup, std::string_view argument) {
  return !setup.walk.empty() && argument == setup.walk.back() + "\\*.*";
}

const AddinStems& addin_stems(Run* run, const std::string& dir) {
  const auto known = run->stems.find(dir);
  if (known != run->stems.end()) return known->second;
  AddinStems stems;
  for (const std::string& name : listing(run, dir)) {
    if (skip_rule(name, EntryKind::file, {}).skip != Skip::none) continue;
    const PathPieces p = split_argument("", name);
    const RecipeEntry& recipe = pick_recipe(p.extension);
    if (recipe.build == nullptr) continue;
    if (recipe.naming == AddinNames::full_base) {
      stems.bases.insert(p.base);
    } else {
      stems.short_names.insert(dos::ascii_upper(distinct_short_name(name, folder_documents(run, dir))));
    }
  }
  return run->stems[dir] = std::move(stems);
}

// An add-in of a walked folder that a document of that folder gives (FOLMA
// made it before): that document's turn makes and sends it again, so it is
// not sent by itself as well.
bool made_from_a_document(Run* run, const std::string& dir, std::string_view name) {
  const AddinStems& stems = addin_stems(run, dir);
  const std::string base = dos::ascii_upper(split_argument("", name).base);
  if (stems.bases.count(base) > 0) return true;
  for (std::size_t cut = base.size(); cut-- > 0;) {
    const char c = base[cut];
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) break;
    if (cut > 0 && stems.short_names.count(base.substr(0, cut)) > 0) return true;
  }
  return false;
}

enum class ArgumentKind { refused, directory, document, addin, nothing, skipped, missing };

// Split like any other, an empty argument would be walked as "\*.*", the
// root of the whole disk, which no one asks for that way. An entry of a
// walked folder is first put to the skip rules (skip_rules.h).
ArgumentKind kind_of(Run* run, const std::string& argument, PathPieces* pieces, SkipVerdict* verdict) {
  spell(run, argument);
  if (argument.empty() || listed_name_holds_backslash(run->setup, argument)) {
    return ArgumentKind::refused;
  }
  *pieces = split_argument(run->setup.program_path, argument);
  const std::string path = pieces->dir + pieces->last;
  if (is_empty_directory_pattern(run->setup, path) && !run->host->in_use(path)) {
    return ArgumentKind::nothing;
  }
  const std::string_view listed = listed_name(run->setup, argument);
  if (!listed.empty()) {
    const EntryKind kind = run->host->is_link(path)        ? EntryKind::link
                           : run->host->is_directory(path) ? EntryKind::folder
                                                           : EntryKind::file;
    *verdict = skip_rule(listed, kind, listing(run, spelt_parts(run, path).first));
    switch (verdict->skip) {
      case Skip::quietly:
        return ArgumentKind::nothing;
      case Skip::with_line:
        return ArgumentKind::skipped;
      case Skip::addin:
        return ArgumentKind::addin;
      case Skip::none:
        break;
    }
  }
  // "~/nosuch/" too: its empty L would otherwise be walked, and give nothing.
  if (!run->host->exists(path)) return ArgumentKind::missing;
  if (pieces->last.empty() || run->host->is_directory(path)) return ArgumentKind::directory;
  if (pick_recipe(pieces->extension).build == nullptr) return ArgumentKind::addin;
  return ArgumentKind::document;
}

// An add-in is no document: FOLMA leaves it; FOLMA&TX sends one that was
// named, or found in a walked folder where no document gives it, by itself
// and keeps it.
void handle_addin(Run* run, const std::string& argument, const PathPieces& p) {
  const bool listed = !listed_name(run->setup, argument).empty();
  if (run->setup.variant == Variant::folma) {
    if (!listed) {
      *run->err << "skipped: " << spelt_parts(run, p.dir + p.last).second << ": an add-in already\n";
      ++run->tally.skipped["add-in"];
    }
    return;
  }
  if (listed && made_from_a_document(run, spelt_parts(run, p.dir + p.last).first, p.last)) return;
  if (run->host->in_use(p.dir + p.last)) upload(run, p, {p.last});
}

void handle_argument(Run* run, const std::string& argument) {
  PathPieces pieces;
  SkipVerdict verdict;
  switch (kind_of(run, argument, &pieces, &verdict)) {
    case ArgumentKind::refused:
      if (argument.empty()) {
        *run->err << "empty argument: names no file or folder; skipped\n";
      } else {
        *run->err << listed_name(run->setup, argument)
                  << ": cannot use a name holding a backslash in a command; skipped\n";
        ++run->tally.failed;
      }
      return;
    case ArgumentKind::directory:
      return descend(run, pieces);
    case ArgumentKind::document:
      return handle_file(run, pieces);
    case ArgumentKind::addin:
      return handle_addin(run, argument, pieces);
    case ArgumentKind::skipped:
      *run->err << skip_line(listed_name(run->setup, argument), verdict) << "\n";
      ++run->tally.skipped[verdict.kind];
      return;
    case ArgumentKind::missing: {
      const std::string_view listed = listed_name(run->setup, argument);
      *run->err << "failed: " << (listed.empty() ? std::string_view(argument) : listed)
                << ": no such file or folder\n";
      ++run->tally.failed;
      return;
    }
    case ArgumentKind::nothing:
      return;
  }
}

}  // namespace

int run_batch_builder(const BuilderSetup& setup, const std::vector<std::string>& arguments, BatchHost* host,
                      common::CommandRunner* runner, ContentIdentifier* identifier, std::ostream* err,
                      Tally* tally) {
  *err << "\nMulti Add-In creator for VESKAN\n";
  if (!setup.removed_leftovers.empty()) {
    *err << "removed what an interrupted run had left:";
    for (const std::string& path : setup.removed_leftovers) *err << " " << path;
    *err << "\n";
  }
  if (arguments.empty()) {
    *err << "usage: " << setup.program_path << " filename\n";
    return common::kStatusFailed;
  }
  Run run{.setup = setup, .host = host, .runner = runner, .identifier = identifier, .err = err};
  if (setup.count_documents) {
    PathPieces pieces;
    SkipVerdict verdict;
    for (const std::string& argument : arguments) {
      if (kind_of(&run, argument, &pieces, &verdict) == ArgumentKind::document) ++run.documents;
    }
  }
  // Once the link has failed, every later upload would fail the same way:
  // the run ends there, and what it made stays for the next run.
  for (const std::string& argument : arguments) {
    if (run.link_lost || run.stopped) break;
    handle_argument(&run, argument);
  }
  release_folder(&run);
  if (setup.top_level) {
    *err << "\n" << summary_line(run.tally, setup.variant == Variant::folma_tx) << "\n";
  }
  if (tally != nullptr) *tally = run.tally;
  if (run.link_lost) return common::kStatusUploadFailed;
  return run.tally.all_done() && !run.descent_failed && !run.stopped ? 0 : common::kStatusSomethingFailed;
}

}  // namespace batch
