// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/record/sha256.h"

#include <gtest/gtest.h>

#include "src/dos/scratch_directory.h"

namespace record {
namespace {

// Checks the sums against published values for no bytes and for "abc", then checks that adding in
// pieces or reading from a file gives the same sum as one call.
TEST(Sha256, KnownSums) {
  EXPECT_EQ(sha256_hex(std::string_view()),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(sha256_hex(std::string_view("abc")),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  Sha256 pieces;
  pieces.add(std::string_view("a"));
  pieces.add(std::string_view("bc"));
  EXPECT_EQ(pieces.hex(), sha256_hex(std::string_view("abc")));
}

// A file longer than one read gives the sum of all its bytes.
TEST(Sha256, FileReadInPieces) {
  dos::ScratchDirectory dir;
  std::string contents;
  // file_sha256 reads at most 65536 bytes at a time, so 200000 bytes need at least four reads:
  // three full ones and 3392 bytes more.
  for (int i = 0; i < 200000; ++i) contents += static_cast<char>(i * 7);
  ASSERT_TRUE(dir.add_file("big.bin", contents));
  std::string hex, error;
  ASSERT_TRUE(file_sha256(dir / "big.bin", &hex, &error)) << error;
  EXPECT_EQ(hex, sha256_hex(contents));

  EXPECT_FALSE(file_sha256(dir / "missing.bin", &hex, &error));
  EXPECT_NE(error.find("missing.bin"), std::string::npos) << error;
}

}  // namespace
}  // namespace record
