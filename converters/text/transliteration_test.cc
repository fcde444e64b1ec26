// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/text/transliteration.h"

#include <gtest/gtest.h>

#include "converters/text/cp932_table.h"
#include "converters/text/shift_jis_conversion.h"

namespace conv {
namespace {

// UTF-8 text as NKF writes it in Shift-JIS, and how many characters it
// replaced.
TEST(Transliteration, CharactersShiftJisLacksAreReadWhereTheyCanBe) {
  const struct {
    const char* utf8;
    std::string_view sjis;
    long read, lost;
  } cases[] = {
      {"caf\xC3\xA9", "cafe", 1, 0},                                               // é
      {"10 \xE2\x82\xAC", "10 EUR", 1, 0},                                         // €
      {"\xC2\xA9 2024", "(c) 2024", 1, 0},                                         // ©
      {"\xE2\x80\x9CHi\xE2\x80\x9D", "\"Hi\"", 0, 0},                              // “ ” in Latin text
      {"\xE2\x80\x9C\xE6\x9D\xB1\xE2\x80\x9D", "\x81\x67\x93\x8C\x81\x68", 0, 0},  // “東”
      {"ok\xF0\x9F\x98\x80!", "ok!", 1, 0},  // an emoji reads as nothing
      {"\xC3\x86sop \xC3\x9F \xC5\x93", "AEsop ss oe", 3, 0},
      {"Z\xC3\xBCrich \xC4\x8D", "Zurich c", 2, 0},
      {"e\xCC\x81", "e", 1, 0},  // a combining accent
      {"\xE2\x80\x93 \xE2\x84\xA2 \xC2\xBD", "- TM 1/2", 3, 0},
      {"\xE1\x83\x90 \xF0\xA0\x80\x8B", "\x81\xAC \x81\xAC", 0, 2},  // no reading: the geta mark
      {"\xC3\x97\xC2\xA7", "\x81\x7E\x81\x98", 0, 0},                // × § are in Shift-JIS
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    ShiftJisConverter converter;
    std::string error, out;
    ASSERT_TRUE(converter.start({TextCode::utf8, 0}, &error)) << error;
    converter.feed(c.utf8, &out);
    converter.finish(&out);
    EXPECT_EQ(out, c.sjis);
    EXPECT_EQ(converter.replaced().read, c.read);
    EXPECT_EQ(converter.replaced().lost, c.lost);
  }
}

// Every reading fits the room the converters leave: two bytes out for each
// byte in, and the longest reading no more than twice the two bytes of the
// shortest form (UTF-8 or UTF-16) of any character past ASCII.
TEST(Transliteration, EveryReadingFitsTheRoomLeftForIt) {
  for (char32_t c = 0x80; c < 0x20000; ++c) {
    const auto reading = shift_jis_reading(c);
    if (reading) {
      EXPECT_LE(reading->size(), kMaxReadingBytes) << std::hex << static_cast<unsigned>(c);
    }
  }
  static_assert(kMaxCp932Bytes <= 4);
}

}  // namespace
}  // namespace conv
