// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/addin/addin_format.h"

#include <gtest/gtest.h>

#include "src/addin/crc32.h"

namespace addin {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Pins the checksum to known values, then takes add-ins through encode_addin and verify_addin.
// sample() makes one good add-in; the tests read it back, damage it in one way at a time and match
// the error text, or ask the encoder for things it must refuse.
TEST(Crc32, KnownValues) {
  const std::string check = "123456789";
  EXPECT_EQ(crc32({reinterpret_cast<const std::uint8_t*>(check.data()), check.size()}), 0xCBF43926u);
  EXPECT_EQ(crc32({}), 0u);
}

// With the default title the layout is fixed, and the damage cases below rely on it: title at 18
// to 29, viewer at 30 to 36, payload at 37 to 336, checksum at 337 to 340.
Bytes sample(std::string_view title = "MEMO.TXT -00") {
  Bytes payload(300);
  for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<std::uint8_t>(i);
  Bytes out;
  std::string error;
  EXPECT_TRUE(encode_addin(title, "txtread", payload, &out, &error)) << error;
  return out;
}

TEST(AddinFormat, RoundTrip) {
  // Six high-bit bytes and four ASCII ones make the 10 counted in the size below. The title may
  // hold them because only the viewer name is limited to printable ASCII.
  Bytes bytes = sample("\x83\x65\x83\x58\x83\x67 -00");
  AddIn a;
  std::string error;
  ASSERT_TRUE(verify_addin(bytes, &a, &error)) << error;
  EXPECT_EQ(a.version, kVersion);
  EXPECT_EQ(a.title, "\x83\x65\x83\x58\x83\x67 -00");
  EXPECT_EQ(a.viewer, "txtread");
  ASSERT_EQ(a.payload.size(), 300u);
  EXPECT_EQ(a.payload[299], 299 % 256);
  EXPECT_EQ(bytes.size(), kFixedHeaderSize + 10 + 7 + 300 + kChecksumSize);
}

TEST(AddinFormat, EveryDamageIsCaught) {
  // The expected message depends on the order of checks in verify_addin. Dropping byte 4 also
  // shortens the file, but the magic is compared first; a changed version also breaks the
  // checksum, but is reported before it. Byte 17 is the top byte of the payload length, so 300
  // becomes 0x7F00012C.
  const struct {
    const char* what;
    void (*damage)(Bytes&);
    const char* message;
  } cases[] = {
      {"a flipped payload bit", [](Bytes& b) { b[100] ^= 0x10; }, "checksum mismatch"},
      {"a changed title", [](Bytes& b) { b[kFixedHeaderSize] = 'X'; }, "checksum mismatch"},
      {"a lost last byte", [](Bytes& b) { b.pop_back(); }, "its header says"},
      {"an extra byte", [](Bytes& b) { b.push_back(0); }, "its header says"},
      {"CR LF turned into LF", [](Bytes& b) { b.erase(b.begin() + 4); }, "no add-in magic"},
      {"the high bit stripped", [](Bytes& b) { b[0] &= 0x7F; }, "no add-in magic"},
      {"a later version", [](Bytes& b) { b[8] = 2; }, "version 2"},
      {"a payload length beyond the file", [](Bytes& b) { b[17] = 0x7F; }, "its header says"},
      {"nothing but the magic", [](Bytes& b) { b.resize(8); }, "no add-in magic"},
  };
  for (const auto& c : cases) {
    Bytes bytes = sample();
    c.damage(bytes);
    AddIn a;
    std::string error;
    EXPECT_FALSE(verify_addin(bytes, &a, &error)) << c.what;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
}

TEST(AddinFormat, EncodeRefusesWhatTheHeaderCannotHold) {
  Bytes out;
  std::string error;
  EXPECT_FALSE(encode_addin(std::string(70000, 't'), "txtread", {}, &out, &error));
  EXPECT_FALSE(encode_addin("t", "", {}, &out, &error));
  // The space (0x20) lies just below the lowest character a viewer name may hold.
  EXPECT_FALSE(encode_addin("t", "two words", {}, &out, &error));
  // An empty title and an empty payload are both allowed; only the viewer is required.
  EXPECT_TRUE(encode_addin("", "rtrain", {}, &out, &error));
}

}  // namespace
}  // namespace addin
