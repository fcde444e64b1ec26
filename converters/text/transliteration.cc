// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/text/transliteration.h"

#include <algorithm>
#include <iterator>

namespace conv {
namespace {

// The letter of each of U+00C0 to U+00FF and U+0100 to U+017F; '*' where the
// table of readings below says more, or the character is in Shift-JIS (× ÷).
constexpr std::string_view kLatin1Letters =
    "AAAAAA*CEEEEIIIIDNOOOOO*OUUUUY**aaaaaa*ceeeeiiiidnooooo*ouuuuy*y";
constexpr std::string_view kLatinExtendedLetters =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi**JjKkkLlLlLlLlLlNnNnNnnNnOoOoOo**RrRrRrSsSsSsSsTtTtTt"
    "UuUuUuUuUuUuWwYyYZzZzZzs";
// Both strings are indexed by the character's distance from the start of its range, so a letter
// left out would shift all that follow. These checks catch a wrong length, not a wrong letter.
static_assert(kLatin1Letters.size() == 0x40);
static_assert(kLatinExtendedLetters.size() == 0x80);

// The text points at a string literal, so a view of it stays valid for the whole run.
struct Reading {
  char32_t c;
  std::string_view text;  // Shift-JIS
};

// Sorted by character.
constexpr Reading kReadings[] = {
    {U'\u00A0', " "},        {U'\u00A1', "!"},        {U'\u00A4', ""},    {U'\u00A6', "|"},
    {U'\u00A9', "(c)"},      {U'\u00AA', "a"},        {U'\u00AB', "<<"},  {U'\u00AD', ""},
    {U'\u00AE', "(R)"},      {U'\u00AF', "-"},        {U'\u00B2', "2"},   {U'\u00B3', "3"},
    {U'\u00B5', "\x83\xCA"}, {U'\u00B7', "\x81\x45"}, {U'\u00B8', ","},   {U'\u00B9', "1"},
    {U'\u00BA', "o"},        {U'\u00BB', ">>"},       {U'\u00BC', "1/4"}, {U'\u00BD', "1/2"},
    {U'\u00BE', "3/4"},      {U'\u00BF', "?"},        {U'\u00C6', "AE"},  {U'\u00DE', "TH"},
    {U'\u00DF', "ss"},       {U'\u00E6', "ae"},       {U'\u00FE', "th"},  {U'\u0132', "IJ"},
    {U'\u0133', "ij"},       {U'\u0152', "OE"},       {U'\u0153', "oe"},  {U'\u2002', " "},
    {U'\u2003', " "},        {U'\u2004', " "},        {U'\u2005', " "},   {U'\u2006', " "},
    {U'\u2007', " "},        {U'\u2008', " "},        {U'\u2009', " "},   {U'\u200A', " "},
    {U'\u200B', ""},         {U'\u200C', ""},         {U'\u200D', ""},    {U'\u200E', ""},
    {U'\u200F', ""},         {U'\u2011', "-"},        {U'\u2012', "-"},   {U'\u2013', "-"},
    {U'\u2014', "\x81\x5C"}, {U'\u201A', ","},        {U'\u201E', "\""},  {U'\u2022', "\x81\x45"},
    {U'\u2024', "."},        {U'\u2027', "\x81\x45"}, {U'\u202F', " "},   {U'\u2039', "<"},
    {U'\u203A', ">"},        {U'\u203C', "!!"},       {U'\u2044', "/"},   {U'\u2060', ""},
    {U'\u20AC', "EUR"},      {U'\u2122', "TM"},       {U'\uFE0E', ""},    {U'\uFE0F', ""},
    {U'\uFEFF', ""},
};

// The binary search in shift_jis_reading relies on this order; an entry added out of place fails
// to compile.
static_assert(std::is_sorted(std::begin(kReadings), std::end(kReadings),
                             [](const Reading& a, const Reading& b) { return a.c < b.c; }));

// Pictures and the marks that join or tint them: read as nothing.
bool is_picture_character(char32_t c) {
  // The last range holds combining accents: e followed by U+0301 comes out as plain e, since the
  // accent reads as nothing.
  return (c >= U'\u2600' && c <= U'\u27BF') || (c >= U'\U0001F000' && c <= U'\U0001FAFF') ||
         (c >= U'\u2B00' && c <= U'\u2BFF') || (c >= U'\u0300' && c <= U'\u036F');
}

}  // namespace

// Looks in the table of readings first, then in the two letter strings, then among the picture
// characters. An empty view means the character is dropped, while nullopt means it has no reading,
// so callers must keep the two apart.
std::optional<std::string_view> shift_jis_reading(char32_t c) {
  const Reading* end = std::end(kReadings);
  // Finds the first entry not below c, which may be a different character or the end of the table.
  const Reading* r =
      std::lower_bound(std::begin(kReadings), end, c, [](const Reading& a, char32_t b) { return a.c < b; });
  // The end test has to come first: an emoji such as U+1F600 lies past the last entry, U+FEFF.
  if (r != end && r->c == c) return r->text;
  auto letter = [](std::string_view letters, std::size_t i) -> std::optional<std::string_view> {
    // Starred characters that have a reading were answered from the table already, so only × and ÷
    // get here.
    if (letters[i] == '*') return std::nullopt;
    return letters.substr(i, 1);
  };
  // For é, U+00E9 less U+00C0 is 41, and the letter at index 41 is e.
  if (c >= U'\u00C0' && c <= U'\u00FF') return letter(kLatin1Letters, c - U'\u00C0');
  if (c >= U'\u0100' && c <= U'\u017F') return letter(kLatinExtendedLetters, c - U'\u0100');
  if (is_picture_character(c)) return std::string_view();
  return std::nullopt;
}

}  // namespace conv
