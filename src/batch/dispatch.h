// The dispatch table: which recipe an extension selects.
#pragma once

#include <string_view>

namespace batch {

enum class Recipe {
  none,       // AD: an add-in already; nothing is converted
  bitmap,     // BM
  gif,        // GI
  html,       // HT
  jpeg,       // JP
  timetable,  // TB
  text,       // TX
  fallback,   // every other extension: text through NKF
};

// Looks at the first two characters after the dot of the extension, in either
// case; the rest of the extension is not looked at.
Recipe pick_recipe(std::string_view extension);

}  // namespace batch
