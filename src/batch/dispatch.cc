// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/batch/dispatch.h"

namespace batch {
namespace {

Dispatch skip(const Content& content, std::string_view why) {
  Dispatch d;
  d.reason = content.label + ", " + std::string(why);
  d.kind = content.kind_word();
  return d;
}

Dispatch take(const RecipeEntry& recipe) {
  Dispatch d;
  d.recipe = &recipe;
  return d;
}

}  // namespace

Dispatch dispatch(std::string_view extension, const Content& content) {
  const RecipeEntry& by_extension = pick_recipe(extension);
  if (by_extension.takes_container(content)) return take(by_extension);
  // libmagic's weaker rules take some texts for other things (an EUC-JP text
  // whose first byte is a DOS program's first instruction, a Shift-JIS table for
  // a TGA picture, UTF-16 without a byte-order mark for data): a recipe that
  // takes text takes what reads as text.
  if (content.reads_as_text && by_extension.takes(shift_jis_text())) return take(by_extension);
  if (content.kind == ContentKind::non_document) return skip(content, "not a document");
  if (&by_extension != &fallback_recipe()) {
    // Bytes that could not be named go to a picture recipe, whose converter
    // checks them; never to a text recipe, which would make pages of them.
    const bool unknown_picture =
        content.kind == ContentKind::unknown && !by_extension.takes(shift_jis_text());
    if (unknown_picture || by_extension.takes(content)) {
      return take(by_extension);
    }
    Dispatch d = skip(content, "not " + std::string(by_extension.what));
    d.kind = "not what its extension says";
    return d;
  }
  if (content.kind == ContentKind::text) return take(fallback_recipe());
  if (const RecipeEntry* recipe = recipe_by_content(content)) return take(*recipe);
  if (content.kind == ContentKind::unknown) return skip(content, "not a document");
  return skip(content, "not a kind the kit converts");
}

}  // namespace batch
