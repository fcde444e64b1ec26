// SPDX-License-Identifier: GPL-3.0-or-later
// What FOLMA's and FOLMA&TX's help and manual pages say is what the recipe
// table takes and the exit statuses the batch builder gives: the texts are
// written by hand, and these catch one left behind when a recipe or a status
// is added.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <stdexcept>
#include <set>
#include <string>

#include "src/batch/recipes.h"
#include "src/common/exit_status.h"
#include "src/batch/folma_help.h"
#include "src/dos/file.h"

namespace batch {
namespace {

std::string manual_page(const std::string& name) {
  std::string text, error;
  if (!dos::read_file(std::string(KIT_SOURCE_DIR) + "/docs/man/" + name + ".1.scd", &text, &error)) {
    throw std::runtime_error(error);
  }
  return text;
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
  const std::string help(batch::folma_help.description);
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

TEST(RecipesHelp, HelpAndManualPageListTheExitStatusesTheBuilderGives) {
  const std::set<int> folma = {common::kStatusDone, common::kStatusFailed, common::kStatusSomethingFailed};
  std::set<int> folma_tx = folma;
  folma_tx.insert(common::kStatusUploadFailed);
  const struct {
    const common::ProgramHelp& help;
    const char* page;
    std::set<int> statuses;
  } cases[] = {{batch::folma_help, "FOLMA", folma}, {batch::folma_tx_help, "FOLMA_TX", folma_tx}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    EXPECT_EQ(help_statuses(c.help.description), c.statuses);
    EXPECT_EQ(page_statuses(manual_page(c.page)), c.statuses);
  }
}

}  // namespace
}  // namespace batch
