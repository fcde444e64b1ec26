// SPDX-License-Identifier: GPL-3.0-or-later
// Distinct add-in names for the documents of one folder. A document's add-ins
// are named after its short name S; documents whose short names agree (and
// whose add-ins are named alike) would give add-ins of one name, the later
// replacing the earlier. Each of them takes a numbered short name instead, in
// byte order of their names; a document alone in its short name keeps it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "src/batch/recipes.h"

namespace batch {

struct FolderDocument {
  // Its name as the folder lists it. Names that differ only in case have one
  // short name, since the pieces are upper-cased.
  std::string name;
  AddinNames naming;
};

// The short name for the document `name` (one of `documents`, which lists the
// documents of its folder that are converted, in byte order of their
// upper-cased names, then of the names themselves).
std::string distinct_short_name(std::string_view name, const std::vector<FolderDocument>& documents);

}  // namespace batch
