// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/link/uploader_command_line.h"

#include <gtest/gtest.h>

namespace uplink {
namespace {

// Each case runs on fresh settings and compares the device, speed, file and error text as well as
// the verdict, so it also pins what has been stored when the reading ends early: {"a", "-h"} asks
// for usage but still leaves "a" as the file.
TEST(UploaderCommandLineTest, OptionTable) {
  struct Case {
    std::vector<std::string> words;
    CommandLineVerdict result;
    std::string device;
    std::int32_t speed;
    std::optional<std::string> file;
    std::string error;
  };
  // A value must be joined to its letter. For {"-s", "9600", "f"} the bare "-s" ends the reading
  // with an error, so "9600" never becomes the speed or the file, and both keep their defaults.
  const Case cases[] = {
      {{}, CommandLineVerdict::run, "aux", 38400, std::nullopt, ""},
      {{"f.adi"}, CommandLineVerdict::run, "aux", 38400, "f.adi", ""},
      {{"-s"}, CommandLineVerdict::error, "aux", 38400, std::nullopt, "tarvo: argument required\n"},
      {{"-s", "9600", "f"},
       CommandLineVerdict::error,
       "aux",
       38400,
       std::nullopt,
       "tarvo: argument required\n"},
      {{"-d"}, CommandLineVerdict::error, "aux", 38400, std::nullopt, "tarvo: argument required\n"},
      {{"-s12345", "f"}, CommandLineVerdict::run, "aux", 12345, "f", ""},
      {{"-s9600x", "f"}, CommandLineVerdict::run, "aux", 9600, "f", ""},
      {{"-s-1", "f"}, CommandLineVerdict::run, "aux", -1, "f", ""},
      {{"-s19200", "-s4800", "f"}, CommandLineVerdict::run, "aux", 4800, "f", ""},
      {{"-dCOM2", "f"}, CommandLineVerdict::run, "COM2", 38400, "f", ""},
      {{"-d/dev/ttyUSB0", "-dx", "f"}, CommandLineVerdict::run, "x", 38400, "f", ""},
      {{"-H"}, CommandLineVerdict::error, "aux", 38400, std::nullopt, "tarvo: unknown option -H\n"},
      {{"-"}, CommandLineVerdict::error, "aux", 38400, std::nullopt, "tarvo: unknown option -\n"},
      {{"-help", "-x"}, CommandLineVerdict::usage, "aux", 38400, std::nullopt, ""},
      {{"-x", "-help"}, CommandLineVerdict::error, "aux", 38400, std::nullopt, "tarvo: unknown option -x\n"},
      {{"-v"}, CommandLineVerdict::usage, "aux", 38400, std::nullopt, ""},
      {{"a", "b"}, CommandLineVerdict::run, "aux", 38400, "a", ""},
      {{"a", "-h"}, CommandLineVerdict::usage, "aux", 38400, "a", ""},
  };
  for (const Case& c : cases) {
    UploaderSettings settings;
    std::string error;
    const std::string words = ::testing::PrintToString(c.words);
    EXPECT_EQ(read_uploader_command_line(c.words, &settings, &error), c.result) << words;
    EXPECT_EQ(settings.device, c.device) << words;
    EXPECT_EQ(settings.speed, c.speed) << words;
    EXPECT_EQ(settings.file, c.file) << words;
    EXPECT_EQ(error, c.error) << words;
  }
}

// 103936 is 38400 + 65536: the reader must keep its full 32 bits, because cutting the speed to 16
// bits is left to run_uploader_program. "- 5" gives 0, since the digits must follow the sign
// directly.
TEST(UploaderCommandLineTest, SpeedNumbersReadAsTheLongConversionDoes) {
  struct Case {
    const char* text;
    std::int32_t value;
  };
  const Case cases[] = {
      {"38400", 38400},
      {" \t+9600", 9600},
      {"-1", -1},
      {"x", 0},
      {"", 0},
      {"12x34", 12},
      {"- 5", 0},
      {"99999999999", 2147483647},
      {"-99999999999", -2147483647 - 1},
      {"103936", 103936},
  };
  for (const Case& c : cases) EXPECT_EQ(read_speed_number(c.text), c.value) << c.text;
}

// 38400 + 65536 has the same low 16 bits as 38400 and must still be refused here. It passes in a
// run only when sixteen_bit_speed has cut it down before the check.
TEST(UploaderCommandLineTest, OnlyTheFourSpeedsAreValid) {
  for (const std::int64_t s : {4800, 9600, 19200, 38400}) EXPECT_TRUE(is_valid_speed(s)) << s;
  for (const std::int64_t s : {0, -1, 2400, 57600, 12345, 38400 + 65536}) {
    EXPECT_FALSE(is_valid_speed(s)) << s;
  }
}

}  // namespace
}  // namespace uplink
