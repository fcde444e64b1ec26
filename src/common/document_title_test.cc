// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/common/document_title.h"

#include <gtest/gtest.h>

namespace common {
namespace {

// Encodes a record and reads it back under several names. A change of case still matches, while a
// name one letter short does not, so a mere prefix is no match. The last three lines cover no
// record, no line feed and no document.
TEST(DocumentTitle, OnlyTheFileTheRecordNamesTakesTheDocumentsName) {
  const std::string record = encode_document_title("/D/ITINER.TXT", "/D/ITINERARY.TXT");
  EXPECT_EQ(document_for(record.c_str(), "/D/ITINER.TXT"), "/D/ITINERARY.TXT");
  EXPECT_EQ(document_for(record.c_str(), "/d/itiner.txt"), "/D/ITINERARY.TXT");
  for (const char* other : {"/D/OTHER.TXT", "/D/ITINER.TX", ""}) {
    SCOPED_TRACE(other);
    EXPECT_EQ(document_for(record.c_str(), other), std::nullopt);
  }
  EXPECT_EQ(document_for(nullptr, "/D/ITINER.TXT"), std::nullopt);
  EXPECT_EQ(document_for("/D/ITINER.TXT", "/D/ITINER.TXT"), std::nullopt);
  EXPECT_EQ(document_for("/D/ITINER.TXT\n", "/D/ITINER.TXT"), std::nullopt);
}

}  // namespace
}  // namespace common
