// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/batch/short_names.h"

#include <gtest/gtest.h>

namespace batch {
namespace {

TEST(DistinctShortName, DocumentsSharingTheirShortNameAreNumbered) {
  const std::vector<FolderDocument> folder = {
      {"CHUO-LINE.TBL", AddinNames::full_base}, {"CHUO-LINE2.TBL", AddinNames::full_base},
      {"IMG_0001.JPG", AddinNames::picture},    {"IMG_0002.JPG", AddinNames::picture},
      {"IMG_0003.GIF", AddinNames::picture},    {"IMG_0004.TXT", AddinNames::text},
      {"LETT~1.TXT", AddinNames::text},         {"LETTERS1.TXT", AddinNames::text},
      {"LETTERS2.TXT", AddinNames::text},       {"MEMO.TXT", AddinNames::text},
      {"NOTES-MONDAY.TXT", AddinNames::text},   {"NOTES-TUESDAY.MD", AddinNames::text},
  };
  const struct {
    const char* last;
    const char* short_name;
  } cases[] = {
      {"IMG_0001.JPG", "IMG_~1"},
      {"IMG_0002.JPG", "IMG_~2"},
      {"IMG_0003.GIF", "IMG_~3"},
      // A text and a picture of one short name give add-ins of different names.
      {"IMG_0004.TXT", "IMG_00"},
      // LETT~1 is a document's own short name: the group takes the next numbers.
      {"LETTERS1.TXT", "LETT~2"},
      {"LETTERS2.TXT", "LETT~3"},
      {"LETT~1.TXT", "LETT~1"},
      {"MEMO.TXT", "MEMO"},
      {"NOTES-MONDAY.TXT", "NOTE~1"},
      {"NOTES-TUESDAY.MD", "NOTE~2"},
      // Timetables are named after their whole base.
      {"CHUO-LINE.TBL", "CHUO-L"},
      // Not among the documents (skipped, or a lone file): its own short name.
      {"UNLISTED.TXT", "UNLIST"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.last);
    EXPECT_EQ(distinct_short_name(c.last, folder), c.short_name);
  }
}

// The pieces are upper-cased, so names that differ only in case would give
// add-ins of one name: they are numbered as any other group.
TEST(DistinctShortName, NamesThatDifferOnlyInCaseAreNumbered) {
  const std::vector<FolderDocument> folder = {
      {"MEMO.TXT", AddinNames::text},  {"NOTES.txt", AddinNames::text},    {"Notes.TXT", AddinNames::text},
      {"notes.txt", AddinNames::text}, {"Photo.jpg", AddinNames::picture}, {"photo.JPG", AddinNames::picture},
      {"photo.txt", AddinNames::text},
  };
  const struct {
    const char* name;
    const char* short_name;
  } cases[] = {
      {"NOTES.txt", "NOTE~1"},
      {"Notes.TXT", "NOTE~2"},
      {"notes.txt", "NOTE~3"},
      {"Photo.jpg", "PHOT~1"},
      {"photo.JPG", "PHOT~2"},
      // Alone among the texts in its short name.
      {"photo.txt", "PHOTO"},
      {"MEMO.TXT", "MEMO"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(distinct_short_name(c.name, folder), c.short_name);
  }
}

// Two groups whose short names differ (IMG_00, IMG_01) agree in what the
// number leaves of them: they take numbers from one series.
TEST(DistinctShortName, GroupsThatAgreeInTheNumberedPartTakeOneSeries) {
  const std::vector<FolderDocument> folder = {{"IMG_0098.JPG", AddinNames::picture},
                                              {"IMG_0099.JPG", AddinNames::picture},
                                              {"IMG_0100.JPG", AddinNames::picture},
                                              {"IMG_0101.JPG", AddinNames::picture}};
  std::vector<std::string> names;
  for (const FolderDocument& d : folder) names.push_back(distinct_short_name(d.name, folder));
  EXPECT_EQ(names, (std::vector<std::string>{"IMG_~1", "IMG_~2", "IMG_~3", "IMG_~4"}));
}

}  // namespace
}  // namespace batch
