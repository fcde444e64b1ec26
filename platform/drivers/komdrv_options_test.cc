// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/drivers/komdrv_options.h"

#include <gtest/gtest.h>

namespace drivers {
namespace {

TEST(KomdrvOptionsTest, TakesTheFourSpeedsAndRawFraming) {
  struct Case {
    std::vector<std::string> words;
    std::uint32_t speed;
  };
  // No words at all leave the default of 9600, and of two speeds the last one counts.
  const Case cases[] = {
      {{}, 9600},
      {{"/b9600", "/fr"}, 9600},
      {{"/b4800"}, 4800},
      {{"/B19200", "/FR"}, 19200},
      {{"/b38400", "/b4800"}, 4800},
  };
  for (const Case& c : cases) {
    KomdrvOptions options;
    std::string error;
    ASSERT_TRUE(parse_komdrv_options(c.words, &options, &error)) << error;
    EXPECT_EQ(options.speed, c.speed);
  }
}

TEST(KomdrvOptionsTest, RefusesWhatItCannotDrive) {
  struct Case {
    std::string word;
    const char* error;
  };
  // "/b9600x" starts with a good number and "b9600" lacks just the slash; neither may pass as
  // 9600.
  const Case cases[] = {
      {"/b57600", "speed not supported: /b57600 (4800, 9600, 19200 or 38400)"},
      {"/b", "speed not supported: /b (4800, 9600, 19200 or 38400)"},
      {"/b9600x", "speed not supported: /b9600x (4800, 9600, 19200 or 38400)"},
      {"/b-9600", "speed not supported: /b-9600 (4800, 9600, 19200 or 38400)"},
      {"/fx", "line framing not supported: /fx (/fr)"},
      {"/f", "line framing not supported: /f (/fr)"},
      {"/q", "unknown option /q"},
      {"b9600", "unknown option b9600"},
      {"/", "unknown option /"},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so that no result carries over from the one before.
    KomdrvOptions options;
    std::string error;
    EXPECT_FALSE(parse_komdrv_options({c.word}, &options, &error)) << c.word;
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace drivers
