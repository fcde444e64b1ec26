// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/batch/folma_help.h"

#include <string_view>
#include <vector>

namespace batch {
namespace {

// The width of the help's lines.
constexpr std::size_t kHelpWidth = 78;

constexpr struct {
  DocumentFamily family;
  std::string_view noun;
} kFamilies[] = {
    {DocumentFamily::text, "texts"},           {DocumentFamily::page, "pages"},
    {DocumentFamily::timetable, "timetables"}, {DocumentFamily::picture, "pictures"},
    {DocumentFamily::document, "documents"},
};

// The opening names the recipe table's extensions and is wrapped to the
// help's width; the lines after it are as written here.
std::string folma_description() {
  return common::wrap_words(
             "Turns every document among the PATHs (files, and folders with all that lies below them) into "
             "add-ins beside it, by the document's extension: " +
                 extension_list(recipe_table()) +
                 "; a file of any other extension is taken by its content, else as Japanese text. .ADI files "
                 "are left as they are; videos, audio, archives, programs and files that are not what their "
                 "extension says are",
             kHelpWidth) +
         "skipped with one line each. A run waits for another that is making add-ins\n"
         "in the same folder (with KIT_NO_WAIT set, it ends with status 2 instead).\n"
         "It ends with status 0 when every document became its add-ins, 1 without a\n"
         "PATH, 2 when any did not.\n";
}

}  // namespace

std::string extension_list(std::span<const RecipeEntry> recipes) {
  std::string list;
  for (const auto& [family, noun] : kFamilies) {
    std::vector<std::string_view> names;
    for (const RecipeEntry& recipe : recipes) {
      if (recipe.family != family) continue;
      for (std::string_view name : named_extensions(recipe)) names.push_back(name);
    }
    if (names.empty()) continue;
    if (!list.empty()) list += ", ";
    for (std::size_t i = 0; i < names.size(); ++i) {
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
  static const std::string description = folma_description();
  static const common::ProgramHelp help{"FOLMA", "FOLMA PATH...", description, ""};
  return help;
}

const common::ProgramHelp folma_tx_help{
    "FOLMA&TX",
    "FOLMA&TX PATH...\n"
    "FOLMA_TX PATH...",
    "Does what FOLMA does, and sends the add-ins each document gave to the\n"
    "organiser with TELSO, which records them for the organiser VESKAN_ORGANISER\n"
    "names (default: default), so that veskan sync does not send them again; the\n"
    "add-ins that arrived are then deleted. The cable is on the serial port\n"
    "KOMDRV_PORT names, or on the one serial adapter plugged in. FOLMA_TX is the\n"
    "same program under a name that needs no quoting in a shell. It ends with\n"
    "status 0 when every document became its add-ins and all arrived, 1 without a\n"
    "PATH, 2 when any did not, 3 when the link failed and the sending stopped.\n",
    ""};

}  // namespace batch
