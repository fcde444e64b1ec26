// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/common/quoted_record.h"

#include <gtest/gtest.h>

namespace common {
namespace {

// Builds words with chosen quote flags, encodes them and checks which flags decoding restores for
// the same or for other arguments. The helper sets flags by byte offset, and each offset must lie
// inside the text, since the vector is indexed unchecked.
Word quoted_at(std::string text, std::initializer_list<std::size_t> offsets) {
  Word word(std::move(text));
  for (std::size_t i : offsets) word.quoted[i] = true;
  return word;
}

std::vector<bool> flags_of(const Word& word) { return word.quoted; }

TEST(QuotedRecordTest, RoundTripKeepsOnlyQuotedWildcards) {
  // Offset 6 is the backslash, not the "*" at 7, so the second word gets no entry and the record
  // holds only ";3:1,4" after its hash.
  const std::vector<Word> words = {Word("plain"), quoted_at("my dir\\*.*", {2, 6}),
                                   quoted_at("a[1]*", {1, 4})};
  const std::string record = encode_quoted_record(words);
  const std::vector<Word> decoded = decode_quoted_record(record, {"plain", "my dir\\*.*", "a[1]*"});
  ASSERT_EQ(decoded.size(), 3u);
  EXPECT_EQ(flags_of(decoded[0]), std::vector<bool>(5, false));
  // The quoted blank (2) does not matter to the expansion and is not passed on.
  EXPECT_EQ(flags_of(decoded[1]), std::vector<bool>(10, false));
  EXPECT_EQ(flags_of(decoded[2]), (std::vector<bool>{false, true, false, false, true}));
}

TEST(QuotedRecordTest, NothingQuotedNeedsNoRecord) {
  // An unquoted wildcard and a quoted blank each yield no entry, and without entries the hash is
  // left out as well.
  EXPECT_EQ(encode_quoted_record({Word("*.TXT"), quoted_at("a b", {1})}), "");
}

TEST(QuotedRecordTest, RecordForOtherWordsOrMalformedIsIgnored) {
  const std::string record = encode_quoted_record({quoted_at("*.TXT", {0})});
  const std::vector<bool> none(5, false);
  for (const std::string& bad :
       {record, std::string("0123456789abcdef;1:0"), record.substr(0, 16) + ";1:x",
        record.substr(0, 16) + ";2:0", record.substr(0, 16) + ";1:1", std::string("")}) {
    EXPECT_EQ(flags_of(decode_quoted_record(bad, {"*.DOC"})[0]), none) << bad;
  }
  // With the words it was made from, the same record does take effect.
  EXPECT_TRUE(decode_quoted_record(record, {"*.TXT"})[0].quoted[0]);
}

}  // namespace
}  // namespace common
