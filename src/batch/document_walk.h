// SPDX-License-Identifier: GPL-3.0-or-later
// The documents of a folder as FOLMA takes them, for a program that keeps the
// organiser in step with the folder (veskan) and must know which documents a
// walk would convert before it converts any: the same folders are walked, the
// same files are left out, and the same recipe choice says which are skipped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "src/batch/content_identifier.h"
#include "src/batch/recipes.h"

namespace batch {

struct WalkedFile {
  std::string path;      // host path: the folder as given, "/", the path below it
  std::string relative;  // below the folder's parent: "DOCS/sub/memo.txt"
  // The recipe the document takes; null when it is skipped or failed, with
  // the reason in `skipped` or `failed`.
  const RecipeEntry* recipe = nullptr;
  std::string skipped;  // "video (MP4), not a document"
  std::string failed;   // the reason FOLMA gives it a failed: line
};

// Walks the folder (a host path) as FOLMA does: every visible entry in byte
// order, depth first, put to the walk's skip rules (skip_rules.h): junk and
// add-ins are left out, links and what is neither file nor folder are
// skipped with their reason. Each file taken is identified and dispatched.
// False with *error when the folder itself cannot be listed; a folder below it
// that cannot be listed is a line in *notes.
bool walk_documents(std::string_view folder, ContentIdentifier* identifier, std::vector<WalkedFile>* files,
                    std::vector<std::string>* notes, std::string* error);

}  // namespace batch
