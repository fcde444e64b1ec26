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

// Walks the folder (a host path) as FOLMA does: every visible file and folder
// in byte order, depth first; hidden entries, pipes, sockets and devices, and
// add-ins (which no recipe makes anything of) are left out; a folder reached
// again through a link is not walked again. Each file found is identified and
// dispatched. False with *error when the folder itself cannot be listed; a
// folder below it that cannot be listed is a line in *notes.
bool walk_documents(std::string_view folder, ContentIdentifier* identifier, std::vector<WalkedFile>* files,
                    std::vector<std::string>* notes, std::string* error);

}  // namespace batch
