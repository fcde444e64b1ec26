// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/dos/spelling_record.h"

#include <gtest/gtest.h>

namespace dos {
namespace {

// Builds one record of three paths, two of them nested, and runs upper-cased, lower-case and
// merely similar paths against it. ITINER.TXT misses the longest entry and falls back to "docs",
// so TRIP.2024 stays in capitals.
TEST(SpellingRecord, TheLongestRecordedPathPutsItsSpellingBack) {
  // The closing "/" is left out of the comparison, so the entry also matches where another
  // component follows.
  std::string record = add_spelling("", "/home/me/kit/");
  record = add_spelling(record, "docs");
  record = add_spelling(record, "docs\\Trip.2024\\itinerary.txt");
  const struct {
    const char* path;
    const char* restored;
  } cases[] = {
      {"/HOME/ME/KIT/DOCPAK", "/home/me/kit/DOCPAK"},
      {"/HOME/ME/KIT/", "/home/me/kit/"},
      {"DOCS\\*.*", "docs/*.*"},
      {"DOCS", "docs"},
      {"DOCS\\TRIP.2024\\ITINERARY.TXT", "docs/Trip.2024/itinerary.txt"},
      {"DOCS\\TRIP.2024\\ITINER.TXT", "docs/TRIP.2024/ITINER.TXT"},
      // Only whole components, and only the upper-cased form.
      {"DOCSX\\A.TXT", "DOCSX/A.TXT"},
      {"docs\\a.txt", "docs/a.txt"},
      {"/HOME/ME/KITS/X", "/HOME/ME/KITS/X"},
      {"/OTHER/DOCS", "/OTHER/DOCS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(restore_spelling(c.path, record), c.restored);
  }
  EXPECT_EQ(restore_spelling("/HOME/ME/KIT/X", ""), "/HOME/ME/KIT/X");
  // A path with a newline is refused and leaves the record as it was.
  EXPECT_EQ(add_spelling(record, "line\nend"), record);
}

}  // namespace
}  // namespace dos
