#include "batch/dispatch.h"

#include <gtest/gtest.h>

namespace batch {
namespace {

TEST(PickRecipe, FirstTwoCharactersAfterTheDotDecide) {
  const struct {
    const char* extension;
    Recipe recipe;
  } cases[] = {
      {".ADI", Recipe::none},      {".AD", Recipe::none},         {".adx", Recipe::none},
      {".BMP", Recipe::bitmap},    {".bm", Recipe::bitmap},       {".GIF", Recipe::gif},
      {".Gi", Recipe::gif},        {".HTM", Recipe::html},        {".HTML", Recipe::html},
      {".HT", Recipe::html},       {".JPG", Recipe::jpeg},        {".JPEG", Recipe::jpeg},
      {".TBL", Recipe::timetable}, {".TB", Recipe::timetable},    {".TXT", Recipe::text},
      {".TX", Recipe::text},       {".TXZ", Recipe::text},        {".txt", Recipe::text},
      {".T", Recipe::fallback},    {".A", Recipe::fallback},      {".", Recipe::fallback},
      {"", Recipe::fallback},      {".DOC", Recipe::fallback},    {".TMP", Recipe::fallback},
      {".AX", Recipe::fallback},   {".BX", Recipe::fallback},     {".GX", Recipe::fallback},
      {".HX", Recipe::fallback},   {".JX", Recipe::fallback},     {".TZ", Recipe::fallback},
      {".MON", Recipe::fallback},  {".TAR.GZ", Recipe::fallback},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extension);
    EXPECT_EQ(pick_recipe(c.extension), c.recipe);
  }
}

}  // namespace
}  // namespace batch
