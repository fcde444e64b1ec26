// SPDX-License-Identifier: GPL-3.0-or-later
// Which recipe converts a document: its extension picks one from the table in
// recipes.cc, and its content must not contradict that. Content that no recipe
// takes is skipped with the reason.
#pragma once

#include <string>
#include <string_view>

#include "src/batch/content.h"
#include "src/batch/recipes.h"

namespace batch {

struct Dispatch {
  const RecipeEntry* recipe = nullptr;  // null: the document is skipped
  std::string reason;                   // why it is skipped: "video (MP4), not a document"
  std::string kind;                     // what the summary counts the skip by: "video"
};

// The choice for a document of that extension (not an add-in: those are never
// identified) and content:
// - audio, video, archives, programs and other content that is no document
//   are skipped;
// - an extension of the table keeps its recipe when the recipe takes the
//   content, or when the content could not be named; other content is skipped;
// - any other extension takes the fallback recipe for text, the recipe that
//   takes the content by itself (a picture without extension) for anything
//   else; what no recipe takes is skipped.
Dispatch dispatch(std::string_view extension, const Content& content);

}  // namespace batch
