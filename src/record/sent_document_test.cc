// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/record/sent_document.h"

#include <gtest/gtest.h>

#include "src/dos/scratch_directory.h"
#include "src/record/sha256.h"

namespace record {
namespace {

// Describes a real file, sends it through encode_document and decode_document, and expects each
// encoded field back; the spaces in the name test that the path is not split.
TEST(SentDocument, RoundTripsADocumentWhateverItsName) {
  dos::ScratchDirectory dir;
  ASSERT_TRUE(dir.add_file("my memo 1.txt", "a memo\r\n"));
  Document d;
  std::string error;
  ASSERT_TRUE(describe_document(dir / "my memo 1.txt", &d, &error)) << error;
  EXPECT_EQ(d.path, dir / "my memo 1.txt");
  // Six characters and the two of the line end.
  EXPECT_EQ(d.size, 8);
  EXPECT_EQ(d.sha256, sha256_hex("a memo\r\n"));
  Document back;
  ASSERT_TRUE(decode_document(encode_document(d), &back));
  EXPECT_EQ(back.path, d.path);
  EXPECT_EQ(back.size, d.size);
  EXPECT_EQ(back.mtime_ns, d.mtime_ns);
  EXPECT_EQ(back.sha256, d.sha256);
  // In turn: nothing, a checksum of 3 digits, no checksum, no path, and a path that is not
  // absolute.
  const std::string bad_texts[] = {"", "8 1 abc /x", "8 1", "8 1 " + std::string(64, 'a'),
                                   "8 1 " + std::string(64, 'a') + " relative/path"};
  for (const std::string& bad : bad_texts) {
    EXPECT_FALSE(decode_document(bad, &back)) << bad;
  }
  EXPECT_FALSE(describe_document(dir / "none.txt", &d, &error));
}

}  // namespace
}  // namespace record
