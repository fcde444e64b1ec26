// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/batch/folma_help.h"

#include <string>
#include <string_view>
#include <vector>

#include "src/common/exit_status.h"

namespace batch {
namespace {

// The width of the help's lines.
constexpr std::size_t kHelpWidth = 78;

// The order of the rows is the order of the groups in extension_list(). A recipe whose family has
// no row here goes unnamed in the help.
constexpr struct {
  DocumentFamily family;
  std::string_view noun;
} kFamilies[] = {
    {DocumentFamily::text, "texts"},           {DocumentFamily::page, "pages"},
    {DocumentFamily::timetable, "timetables"}, {DocumentFamily::picture, "pictures"},
    {DocumentFamily::document, "documents"},
};

constexpr common::StatusMeaning kFolmaStatuses[] = {
    {common::kStatusDone, "when every document became its add-ins"},
    {common::kStatusFailed, "without a PATH"},
    {common::kStatusSomethingFailed, "when any did not"},
};

// Apart from FOLMA's table because sending changes what done means: the add-ins must also have
// arrived. A failed link has a status of its own.
constexpr common::StatusMeaning kFolmaTxStatuses[] = {
    {common::kStatusDone, "when every document became its add-ins and all arrived"},
    {common::kStatusFailed, "without a PATH"},
    {common::kStatusSomethingFailed, "when any did not"},
    {common::kStatusUploadFailed, "when the link failed and the sending stopped"},
};

// The opening, which names the recipe table's extensions, and the sentence of
// statuses are wrapped to the help's width; the lines between are as written
// here.
std::string folma_description() {
  // The opening grows and shrinks with the recipe table, so its breaks can only be found at run
  // time. The fixed lines carry their own newlines and must be kept within kHelpWidth by hand. The
  // status number is taken from its constant, so the text follows a change of it.
  return common::wrap_words(
             "Turns every document among the PATHs (files, and folders with all that lies below them) into "
             "add-ins beside it, by the document's extension: " +
                 extension_list(recipe_table()) +
                 "; a file of any other extension is taken by its content, else as Japanese text. .ADI files "
                 "are left as they are; videos, audio, archives, programs and files that are not what their "
                 "extension says are",
             kHelpWidth) +
         "skipped with one line each. A run waits for another that is making add-ins\n"
         "in the same folder (with KIT_NO_WAIT set, it ends with status " +
         std::to_string(common::kStatusSomethingFailed) + " instead).\n" +
         common::wrap_words(common::status_sentence(kFolmaStatuses), kHelpWidth);
}

std::string folma_tx_description() {
  // Here the statuses are joined to the text before wrapping, so one paragraph comes out and no
  // line is broken by hand.
  return common::wrap_words(
      "Does what FOLMA does, and sends the add-ins each document gave to the organiser with TELSO, which "
      "records them for the organiser VESKAN_ORGANISER names (default: default), so that veskan sync "
      "does not send them again; the add-ins that arrived are then deleted. The cable is on the serial "
      "port KOMDRV_PORT names, or on the one serial adapter plugged in. FOLMA_TX is the same program "
      "under a name that needs no quoting in a shell. " +
          common::status_sentence(kFolmaTxStatuses),
      kHelpWidth);
}

}  // namespace

// Goes through all recipes once for each family, so entries of one family may lie far apart in the
// table: Markdown, its last entry, still joins TXT among the texts. An empty span gives an empty
// string.
std::string extension_list(std::span<const RecipeEntry> recipes) {
  std::string list;
  for (const auto& [family, noun] : kFamilies) {
    std::vector<std::string_view> names;
    for (const RecipeEntry& recipe : recipes) {
      if (recipe.family != family) continue;
      for (std::string_view name : named_extensions(recipe)) names.push_back(name);
    }
    // A family without a named extension leaves out its noun too, and no comma, since the
    // separator below is added only once the list holds something.
    if (names.empty()) continue;
    if (!list.empty()) list += ", ";
    for (std::size_t i = 0; i < names.size(); ++i) {
      // With three names, i = 1 gives ", " and i = 2, the last, gives " and "; with two names
      // there is only the " and ".
      if (i > 0) list += i + 1 == names.size() ? " and " : ", ";
      list += '.';
      list += names[i];
    }
    list += ' ';
    list += noun;
  }
  return list;
}

const common::ProgramHelp& folma_help() {
  // Built at the first call and kept until the program ends, so the returned reference stays
  // valid. The description is static as well and comes first: it lasts as long as the help, even
  // if that only refers to its characters.
  static const std::string description = folma_description();
  static const common::ProgramHelp help{"FOLMA", "FOLMA PATH...", description, ""};
  return help;
}

const common::ProgramHelp& folma_tx_help() {
  static const std::string description = folma_tx_description();
  // One usage line for each spelling of the program's name; a shell would take the '&' of the
  // first, unquoted, as an operator.
  static const common::ProgramHelp help{"FOLMA&TX", "FOLMA&TX PATH...\nFOLMA_TX PATH...", description, ""};
  return help;
}

}  // namespace batch
