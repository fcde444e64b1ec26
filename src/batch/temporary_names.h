// SPDX-License-Identifier: GPL-3.0-or-later
// Chooses the names of a recipe's temporary files so that none of them is a
// file that lay there before: the usual name when it is free, else the same
// base with a numbered extension (the add-in takes its name from the base, so
// it keeps its name). Names chosen for one recipe are kept apart from each
// other as well.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "src/batch/file_queries.h"

namespace batch {

class TemporaryNames {
 public:
  explicit TemporaryNames(FileQueries* files) : files_(files) {}

  // The first extension for which dir + base + extension is free, trying the
  // given one, then its tail replaced by 1, 2, ... (".TMP", ".TM1", ".T10",
  // ".100"). The name is reserved for this recipe.
  std::string free_extension(std::string_view dir, std::string_view base, std::string_view extension);

  // The first of base + "~1", base + "~2", ... for which dir + that base + each
  // extension is free. The names are reserved.
  std::string numbered_base(std::string_view dir, std::string_view base,
                            std::initializer_list<std::string_view> extensions);

  // Marks a name as used by this recipe although it is not on disk yet.
  void reserve(std::string_view dir, std::string_view name);
  // Reserves a name that a command of the recipe will make (a converter's
  // output under a name the recipe cannot choose).
  void reserve_made(std::string_view dir, std::string_view name);

  // Every name chosen or reserved as made by the recipe, dir + name: the
  // temporaries that are to go if the run is interrupted.
  const std::vector<std::string>& temporaries() const { return temporaries_; }

  // Neither on disk nor reserved for this recipe.
  bool is_free(std::string_view dir, std::string_view name);

 private:
  struct Reserved {
    std::string dir;
    std::string name;
  };

  FileQueries* files_;
  std::vector<Reserved> reserved_;
  std::vector<std::string> temporaries_;
};

}  // namespace batch
