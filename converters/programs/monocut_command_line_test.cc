// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/programs/monocut_command_line.h"

#include <gtest/gtest.h>

namespace conv {
namespace {

// A row holds the words, then the input, output, threshold and dithering expected of them; a row
// that leaves out the last field expects full_size to be false. The rows cover options before and
// after the file, both letter cases and the threshold's two ends, 0 and 255.
TEST(MonocutCommandLine, RecipeLinesAndOwnUse) {
  const struct {
    std::vector<std::string> words;
    std::string input, output;
    int threshold;
    bool dither;
    bool full_size = false;
  } cases[] = {
      {{"/D/PIC.BMP", "/O", "/D/PIC.MON"}, "/D/PIC.BMP", "/D/PIC.MON", 128, false},
      {{"/150", "/D/PIC.MON", "/O"}, "/D/PIC.MON", "/D/PIC.MON", 150, false},
      {{"/D/PIC.BMP", "/O", "/D/PIC.MON", "/H"}, "/D/PIC.BMP", "/D/PIC.MON", 128, true},
      {{"/D/PIC.BMP", "/O", "/h"}, "/D/PIC.BMP", "/D/PIC.BMP", 128, true},
      {{"pic.bmp"}, "pic.bmp", "pic.MON", 128, false},
      {{"dir.x/pic", "/o", "/0"}, "dir.x/pic", "dir.x/pic", 0, false},
      {{"/HOME/ME/H", "/O", "/OUT"}, "/HOME/ME/H", "/OUT", 128, false},  // paths, not options
      {{"/D/PIC.BMP", "/255"}, "/D/PIC.BMP", "/D/PIC.MON", 255, false},
      {{"/D/PIC.BMP", "/O", "/D/PIC.MON", "/H", "/F"}, "/D/PIC.BMP", "/D/PIC.MON", 128, true, true},
      {{"/f", "/150", "/D/PIC.MON", "/O"}, "/D/PIC.MON", "/D/PIC.MON", 150, false, true},
  };
  for (const auto& c : cases) {
    MonocutCommand command;
    // A refused row ends the test here, since its fields would mean nothing; the first word names
    // the row.
    ASSERT_TRUE(parse_monocut_command(c.words, &command)) << c.words[0];
    EXPECT_EQ(command.input, c.input);
    EXPECT_EQ(command.output, c.output);
    EXPECT_EQ(command.options.threshold, c.threshold);
    EXPECT_EQ(command.options.dither, c.dither);
    EXPECT_EQ(command.full_size, c.full_size);
  }
}

// "/O OUT" fails because OUT becomes the output and no input is left; /H or /F alone lacks an
// input too.
TEST(MonocutCommandLine, WrongLines) {
  const std::vector<std::vector<std::string>> cases = {
      {}, {"/O", "OUT"}, {"A.BMP", "B.BMP"}, {"A.BMP", "/O", "B", "/O"}, {"A.BMP", "/256"}, {"/H"}, {"/F"},
  };
  for (const auto& words : cases) {
    MonocutCommand command;
    // The count of words marks the row, as the empty one has no first word to print.
    EXPECT_FALSE(parse_monocut_command(words, &command)) << words.size();
  }
}

}  // namespace
}  // namespace conv
