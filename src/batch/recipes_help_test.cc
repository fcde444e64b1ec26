// SPDX-License-Identifier: GPL-3.0-or-later
// What FOLMA's and FOLMA&TX's help, manual pages and docs/batch.md say is what
// the recipe table takes and the exit statuses the batch builder gives. The
// help's list of extensions is made from the table and its statuses from the
// kit's; the pages, and which statuses the help names, are written by hand,
// and these catch one left behind when a recipe or a status is added.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <stdexcept>
#include <set>
#include <string>
#include <vector>

#include "src/batch/recipes.h"
#include "src/common/exit_status.h"
#include "src/batch/folma_help.h"
#include "src/dos/file.h"

namespace batch {
namespace {

std::string source_file(const std::string& path) {
  std::string text, error;
  if (!dos::read_file(std::string(KIT_SOURCE_DIR) + "/" + path, &text, &error))
    throw std::runtime_error(error);
  return text;
}

std::string manual_page(const std::string& name) { return source_file("docs/man/" + name + ".1.scd"); }

// The words in capitals of the first cell of every table row ("| PNG, TIF,
// TIFF | ..."): the extensions and keys a page's tables of recipes name.
std::set<std::string> first_cell_words(const std::string& page) {
  std::set<std::string> words;
  const std::regex row(R"(^\| ([^|]*)\|)", std::regex::multiline);
  const std::regex word(R"([A-Z0-9]+)");
  for (std::sregex_iterator at(page.begin(), page.end(), row), end; at != end; ++at) {
    const std::string cell = (*at)[1];
    for (std::sregex_iterator w(cell.begin(), cell.end(), word); w != end; ++w) words.insert(w->str());
  }
  return words;
}

// The numbers of the help's sentence "It ends with status 0 when ..., 1 ...".
std::set<int> help_statuses(std::string_view description) {
  std::string text(description);
  std::replace(text.begin(), text.end(), '\n', ' ');
  const std::size_t from = text.find("It ends with status");
  const std::string sentence =
      from == std::string::npos ? "" : text.substr(from, text.find('.', from) - from);
  std::set<int> statuses;
  const std::regex number(R"(\b(\d+)\b)");
  for (std::sregex_iterator at(sentence.begin(), sentence.end(), number), end; at != end; ++at) {
    statuses.insert(std::stoi((*at)[1]));
  }
  return statuses;
}

// The numbers the manual page's EXIT STATUS section sets in bold ("*2*").
std::set<int> page_statuses(const std::string& page) {
  const std::size_t from = page.find("# EXIT STATUS");
  const std::string section =
      from == std::string::npos ? "" : page.substr(from, page.find("\n# ", from + 1) - from);
  std::set<int> statuses;
  const std::regex number(R"(\*(\d+)\*)");
  for (std::sregex_iterator at(section.begin(), section.end(), number), end; at != end; ++at) {
    statuses.insert(std::stoi((*at)[1]));
  }
  return statuses;
}

// A two-letter key (".TX") is named by any extension it begins (".TXT").
TEST(RecipesHelp, HelpAndManualPageNameEveryExtensionTheRecipesTake) {
  const std::string help(batch::folma_help().description);
  const std::string page = manual_page("FOLMA");
  for (const RecipeEntry& recipe : recipe_table()) {
    for (const auto& keys :
         {std::vector<std::string_view>(recipe.extensions.begin(), recipe.extensions.end()),
          std::vector<std::string_view>(recipe.whole_extensions.begin(), recipe.whole_extensions.end())}) {
      for (std::string_view key : keys) {
        if (key.empty()) continue;
        const std::string dotted = "." + std::string(key);
        EXPECT_NE(help.find(dotted), std::string::npos) << recipe.name << ": " << dotted << " not in --help";
        EXPECT_NE(page.find(dotted), std::string::npos)
            << recipe.name << ": " << dotted << " not in man FOLMA";
      }
    }
  }
}

// docs/batch.md's tables give each key and extension its recipe.
TEST(RecipesHelp, BatchPageNamesEveryKeyAndExtension) {
  const std::set<std::string> named = first_cell_words(source_file("docs/batch.md"));
  for (const RecipeEntry& recipe : recipe_table()) {
    std::vector<std::string_view> keys(recipe.extensions.begin(), recipe.extensions.end());
    keys.insert(keys.end(), recipe.whole_extensions.begin(), recipe.whole_extensions.end());
    for (std::string_view key : keys) {
      if (key.empty()) continue;
      EXPECT_EQ(named.count(std::string(key)), 1u) << recipe.name << ": " << key << " not in docs/batch.md";
    }
  }
}

// The help names a two-character key by the extensions spelled for it: each
// must be one the key takes, and a key without them would go unnamed.
TEST(RecipesHelp, SpelledExtensionsAreOnesTheirRecipeTakes) {
  for (const RecipeEntry& recipe : recipe_table()) {
    SCOPED_TRACE(recipe.name);
    const bool short_key = std::any_of(recipe.extensions.begin(), recipe.extensions.end(),
                                       [](std::string_view key) { return key.size() == 2; });
    const bool spelled = !recipe.spelled.front().empty();
    EXPECT_EQ(spelled, short_key && recipe.family != DocumentFamily::none);
    for (std::string_view name : recipe.spelled) {
      if (name.empty()) continue;
      EXPECT_EQ(pick_recipe("." + std::string(name)).name, recipe.name) << name;
    }
  }
}

TEST(RecipesHelp, ExtensionListGroupsTheRecipesByFamily) {
  const RecipeEntry text{.extensions = {"TX"}, .family = DocumentFamily::text, .spelled = {"TXT"}};
  const RecipeEntry markdown{
      .extensions = {"MARKDOWN"}, .whole_extensions = {"MD"}, .family = DocumentFamily::text};
  const RecipeEntry page{.extensions = {"HT"}, .family = DocumentFamily::page, .spelled = {"HTM", "HTML"}};
  const RecipeEntry tiff{.extensions = {"TIF", "TIFF"}, .family = DocumentFamily::picture};
  const RecipeEntry pdf{.extensions = {"PDF"}, .family = DocumentFamily::document};
  const RecipeEntry addin{.extensions = {"AD"}};
  const struct {
    std::vector<RecipeEntry> recipes;
    std::string expected;
  } cases[] = {
      {{}, ""},
      {{addin}, ""},
      {{pdf}, ".PDF documents"},
      {{page}, ".HTM and .HTML pages"},
      {{text, markdown}, ".TXT, .MD and .MARKDOWN texts"},
      // Families in the help's order, whatever the table's.
      {{pdf, addin, tiff, page, text},
       ".TXT texts, .HTM and .HTML pages, .TIF and .TIFF pictures, .PDF documents"},
      {{markdown, pdf, text}, ".MD, .MARKDOWN and .TXT texts, .PDF documents"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(extension_list(c.recipes), c.expected);
  }
}

TEST(RecipesHelp, HelpAndManualPageListTheExitStatusesTheBuilderGives) {
  const std::set<int> folma = {common::kStatusDone, common::kStatusFailed, common::kStatusSomethingFailed};
  std::set<int> folma_tx = folma;
  folma_tx.insert(common::kStatusUploadFailed);
  const struct {
    const common::ProgramHelp& help;
    const char* page;
    std::set<int> statuses;
  } cases[] = {{batch::folma_help(), "FOLMA", folma}, {batch::folma_tx_help(), "FOLMA_TX", folma_tx}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    EXPECT_EQ(help_statuses(c.help.description), c.statuses);
    EXPECT_EQ(page_statuses(manual_page(c.page)), c.statuses);
  }
}

}  // namespace
}  // namespace batch
