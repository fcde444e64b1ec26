// SPDX-License-Identifier: GPL-3.0-or-later
// The conversion recipes: for one document, the command lines that turn it into
// add-ins beside it, in the order they run. Every recipe is one entry of the
// table in recipes.cc, which says which extensions select it, which contents it
// takes, and how its command lines are built: a new recipe is one entry there
// and its building function beside it.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "src/batch/content.h"
#include "src/batch/path_pieces.h"
#include "src/batch/temporary_names.h"

namespace batch {

class RecipeLines;

// How a recipe's add-ins are named, so that documents of one folder whose
// add-ins would take one name can be told apart.
enum class AddinNames {
  none,       // the add-in entry makes nothing
  full_base,  // N and ".adi" (RAILPAK)
  text,       // S and a block suffix of two characters or more (DOCPAK)
  picture,    // S and a block suffix of one character or more (PICPAK)
};

// How FOLMA's help groups the documents the recipes take, in the order it
// names the groups: ".TXT, .MD and .MARKDOWN texts, .HTM and .HTML pages, ...".
enum class DocumentFamily {
  none,  // the add-in entry, which the help names on its own
  text,
  page,
  timetable,
  picture,
  document,
};

struct RecipeEntry {
  std::string_view name = {};  // "text", "GIF": how tests and messages name it
  std::string_view what = {};  // the skip line's "not a GIF picture" ends with this
  // The dispatch keys, upper case: two characters match the first two after
  // the extension's dot (the kit's own table); a longer key matches the whole
  // extension, so that today's formats (".PNG", ".DOCX") take no extension
  // that began as text (".HEX", ".DOC" stay with the fallback). The fallback
  // recipe has none; the add-in entry "AD".
  std::array<std::string_view, 4> extensions = {};
  // The contents it converts: MIME types, or top-level types ending in "/".
  // A document of its extension whose content is none of these, and not
  // unknown, is skipped.
  std::array<std::string_view, 4> contents = {};
  // Also chosen for a document whose extension selects no recipe (a file
  // without extension, for one) when its content is one of `contents`.
  bool by_content = false;
  // Adds the command lines; null for the add-in entry, which runs nothing.
  void (*build)(const PathPieces& pieces, const Content& content, TemporaryNames* names,
                RecipeLines* lines) = nullptr;
  AddinNames naming = AddinNames::text;
  // The container the format is written in ("application/zip" for DOCX, ODT
  // and EPUB), which the identification reports when the format's marking
  // member is not first: taken when the extension names this recipe, whose
  // converter checks what the container holds; never chosen by content alone.
  std::string_view container = {};
  // Extensions of two characters matched whole, upper case (".MD" but not
  // ".MDB"): a key of two characters above matches the first two of any.
  std::array<std::string_view, 2> whole_extensions = {};
  DocumentFamily family = DocumentFamily::none;
  // The extensions people give the files a two-character key takes ("HTM" and
  // "HTML" for "HT"), which the help names in its place.
  std::array<std::string_view, 2> spelled = {};

  bool takes(const Content& content) const;
  bool takes_container(const Content& content) const;
};

// The command lines of one recipe, and what to delete when one of them fails.
struct RecipePlan {
  std::vector<std::string> steps;
  // One DEL line for every temporary file the steps make; run after a failed
  // step so that nothing half-made stays behind.
  std::vector<std::string> cleanup;
  // When DOCPAK is given a copy (titled_file) without an option, the document
  // it stands for, whose name the add-ins take for their title.
  std::string titled_file;
  std::string document;
  // A second way on: when the first `turn_after` steps leave the file
  // `turn_file`, the steps of `turn_steps` run in place of the rest (a PDF
  // whose pages hold no text goes on as pictures). No turn when it is empty.
  std::size_t turn_after = 0;
  std::string turn_file;
  std::vector<std::string> turn_steps;
};

// The recipe the extension selects: the entry whose two-character key is its
// first two characters after the dot, or whose longer key is the whole of it,
// in either case; the fallback recipe otherwise.
const RecipeEntry& pick_recipe(std::string_view extension);

// The extensions the help names for a recipe, upper case without the dot: the
// spelled ones of its two-character keys, its whole extensions, then its
// longer keys (".TXT"; ".MD", ".MARKDOWN").
std::vector<std::string_view> named_extensions(const RecipeEntry& recipe);

// Every entry of the table, the fallback's aside, in the table's order.
std::span<const RecipeEntry> recipe_table();

// The recipe for every extension that the table does not name.
const RecipeEntry& fallback_recipe();

// The recipe that takes a content by itself, for a document whose extension
// selects the fallback recipe; null when none does.
const RecipeEntry* recipe_by_content(const Content& content);

// The content the recipes assume when nothing is known: text in Shift-JIS.
Content shift_jis_text();

// The plan of the recipe for the pieces of one document, with temporary names
// chosen through *names. False, with *error, when a name cannot be put into a
// command line; then nothing of the recipe may run.
bool recipe_commands(const RecipeEntry& recipe, const PathPieces& pieces, const Content& content,
                     TemporaryNames* names, RecipePlan* plan, std::string* error);

}  // namespace batch
