// SPDX-License-Identifier: GPL-3.0-or-later
// MONOCUT as the recipes and a user run it, on the corpus and on small bitmaps
// made here.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "tests/converters/picpak_check.h"
#include "tests/converters/converter_support.h"
#include "src/dos/ascii_case.h"
#include "tests/support/bitmap_file.h"

namespace conv_test {
namespace {

std::string corpus(const std::string& name) { return corpus_path("bmp/" + name); }

// Files MONOCUT refuses: damaged, or of a kind it does not read.
bool refused(const std::string& folder, const std::string& name) {
  // Files from folder "b" that MONOCUT nevertheless converts; the rest of that folder must be
  // refused.
  static const std::set<std::string> harmless_bad = {"badbitssize.bmp", "baddens1.bmp", "baddens2.bmp",
                                                     "badfilesize.bmp", "rgb16-880.bmp"};
  // Files outside folder "b" that must be refused although their names do not contain "-bad-".
  static const std::set<std::string> refused_other = {"pal1huffmsb.bmp",
                                                      "rgb24jpeg.bmp",
                                                      "rgb24png.bmp",
                                                      "rgba64.bmp",
                                                      "win1x-ddb-16color.bmp",
                                                      "win1x-ddb-256color.bmp",
                                                      "win1x-ddb-2color.bmp",
                                                      "pillow-l2rgb_read-garbage-header.bmp",
                                                      "pillow-mmap_error-short-by-1.bmp",
                                                      "pillow-hopper_rle8_row_overflow.bmp"};
  // The folder decides the default: a file of "b" is expected to fail unless it is listed, a file
  // of another folder to convert unless it is listed or named "-bad-". A bitmap added to the
  // corpus falls under its folder's default until its name is put in a set.
  if (folder == "b") return !harmless_bad.count(name);
  return refused_other.count(name) || name.find("-bad-") != std::string::npos;
}

TEST(Monocut, EveryCorpusBitmapConvertsOrFailsCleanly) {
  KIT_TEST_NEEDS_CORPUS();
  dos::ScratchDirectory dir;
  // Every run writes to this one name. It is removed after each conversion, so that finding it
  // after a refusal can only mean that the refused run made it.
  const std::string out = dir / "out.mon";
  int converted = 0;
  for (const std::string folder : {"g", "q", "b", "x", "other"}) {
    for (const std::string& path : corpus_files("bmp/" + folder)) {
      const std::string name = std::filesystem::path(path).filename().string();
      const RunResult run = run_program({kit_program("MONOCUT"), path, "/O", out});
      if (refused(folder, name)) {
        EXPECT_EQ(run.status, 1) << name;
        EXPECT_EQ(run.err.rfind("MONOCUT: ", 0), 0u) << name;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << name << run.err;
        EXPECT_FALSE(exists(out)) << name;
      } else {
        ASSERT_EQ(run.status, 0) << name << ": " << run.err;
        std::string why;
        EXPECT_TRUE(picpak_accepts(read_file(out), &why)) << name << ": " << why;
        std::filesystem::remove(out);
        ++converted;
      }
      // An iterator on an empty directory equals the end iterator, so this holds only when nothing
      // at all is left. It catches a working file under any name, not just the output.
      EXPECT_EQ(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator())
          << name << " left a file behind";
    }
  }
  // Keeps the test from passing on an empty or shortened corpus, and from calling nearly
  // everything refused.
  EXPECT_GT(converted, 90);
}

// Golden checksums of the output, one for each option set the recipes use.
TEST(Monocut, GoldenOutputOfACorpusBitmap) {
  KIT_TEST_NEEDS_CORPUS();
  const struct {
    std::vector<std::string> options;
    const char* checksum;
  } cases[] = {
      {{}, "973e85de50e34fec"},
      {{"/150"}, "ad750d7656f3378e"},
      {{"/H"}, "84ebbf7c22e07698"},
  };
  dos::ScratchDirectory dir;
  for (const auto& c : cases) {
    // Each case writes the same PIC.MON, so every run after the first also replaces an existing
    // output. The options come after /O and its name.
    std::vector<std::string> argv = {kit_program("MONOCUT"), corpus("other/wuffs-hibiscus.regular.bmp"), "/O",
                                     dir / "PIC.MON"};
    argv.insert(argv.end(), c.options.begin(), c.options.end());
    const RunResult run = run_program(argv);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(checksum(read_file(dir / "PIC.MON")), c.checksum)
        << (c.options.empty() ? "default" : c.options[0]);
  }
}

TEST(Monocut, OverwritesItsInputFoundCaseBlind) {
  dos::ScratchDirectory dir;
  write_file(dir / "photo.mon", kit_test::bitmap_file(40, 30, 8));
  // The batch builders hand over upper-cased paths, as in the GIF recipe.
  const RunResult run =
      run_program({kit_program("MONOCUT"), "/150", dos::ascii_upper(dir / "photo.mon"), "/O"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  std::string why;
  EXPECT_TRUE(picpak_accepts(read_file(dir / "photo.mon"), &why)) << why;
  // The result has to be in photo.mon itself; a second file under the upper-cased name would mean
  // that the output had been created instead of found.
  EXPECT_FALSE(exists(dir / "PHOTO.MON"));
}

TEST(Monocut, OverwritingItsInputKeepsTheFilesPermissions) {
  dos::ScratchDirectory dir;
  write_file(dir / "photo.mon", kit_test::bitmap_file(40, 30, 8));
  // Mode 0640, which differs from the 0644 a new file gets under the common umask of 022 and from
  // the 0600 of a mkstemp file, so an output made afresh without copying the mode would show.
  const auto mode = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                    std::filesystem::perms::group_read;
  std::filesystem::permissions(dir / "photo.mon", mode);
  const RunResult run = run_program({kit_program("MONOCUT"), dir / "photo.mon", "/O"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(std::filesystem::status(dir / "photo.mon").permissions(), mode);
}

TEST(Monocut, CreatesItsOutputWithTheCaseGiven) {
  dos::ScratchDirectory dir;
  write_file(dir / "photo.bmp", kit_test::bitmap_file(40, 30, 24));
  // The input must be found whatever its case, but no file answers to the output's name yet, so
  // that one must be created as spelled.
  const RunResult run = run_program(
      {kit_program("MONOCUT"), dos::ascii_upper(dir / "photo.bmp"), "/O", dir.path() + "/PHOTO.MON", "/H"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(exists(dir / "PHOTO.MON"));
}

TEST(Monocut, WidePictureIsScaledDownAndSaysSo) {
  dos::ScratchDirectory dir;
  // 3000 x 2 pixels, 24 bits, all white but the first pixel of each row.
  const std::uint32_t w = 3000, h = 2, row = (w * 3 + 3) / 4 * 4;
  std::string bmp = "BM";
  auto put32 = [&](std::uint32_t v) {
    // Lowest byte first, as the format requires, whatever the byte order of the machine.
    for (int i = 0; i < 4; ++i) bmp.push_back(static_cast<char>(v >> (8 * i)));
  };
  auto put16 = [&](std::uint32_t v) {
    for (int i = 0; i < 2; ++i) bmp.push_back(static_cast<char>(v >> (8 * i)));
  };
  // The file's size: 54 bytes of headers, 14 and 40, and two rows of 9000, 18,054 in all. The
  // fields from here on must keep this order.
  put32(54 + row * h);
  put32(0);
  put32(54);
  put32(40);
  put32(w);
  put32(h);
  put16(1);
  put16(24);
  // The six remaining fields of the 40-byte header, zero for an uncompressed picture without a
  // palette.
  for (int i = 0; i < 6; ++i) put32(0);
  for (std::uint32_t y = 0; y < h; ++y) bmp += std::string(3, '\0') + std::string(row - 3, '\xFF');
  write_file(dir / "WIDE.BMP", bmp);
  // Without /O the output takes the input's name with the ending MON, in the same directory, where
  // it is read below.
  const RunResult run = run_program({kit_program("MONOCUT"), dir / "WIDE.BMP"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The height scales to 2 * 2880 / 3000 = 1.92, which has to come out as 2 rows, not 1.
  EXPECT_NE(run.out.find("3000x2 scaled down to 2880x2"), std::string::npos) << run.out;
  BmpInfo info;
  ASSERT_TRUE(parse_bmp_info(read_file(dir / "WIDE.MON"), &info));
  EXPECT_EQ(info.width, 2880);
  EXPECT_EQ(info.height, 2);
}

// A picture larger than a page is fitted to one unless /F or KIT_PICTURES=full
// asks for its full size; KIT_PICTURES of any other value changes nothing.
TEST(Monocut, FitsOnePageUnlessTheFullSizeIsAskedFor) {
  const struct {
    std::vector<std::string> options, environment;
    int width, height;
  } cases[] = {
      {{}, {}, 536, 400},  // 533 x 400, rounded up to whole bytes
      {{"/H"}, {}, 536, 400},
      {{"/F"}, {}, 1200, 900},
      {{"/150"}, {"KIT_PICTURES=full"}, 1200, 900},
      {{}, {"KIT_PICTURES=page"}, 536, 400},
  };
  dos::ScratchDirectory dir;
  write_file(dir / "BIG.BMP", kit_test::bitmap_file(1200, 900, 24));
  for (const auto& c : cases) {
    std::vector<std::string> argv = {kit_program("MONOCUT"), dir / "BIG.BMP", "/O", dir / "BIG.MON"};
    argv.insert(argv.end(), c.options.begin(), c.options.end());
    kit_test::RunOptions options;
    // The test's own environment may not ask for the full size.
    options.environment = kit_test::environment_with(
        c.environment.empty() ? std::vector<std::string>{"KIT_PICTURES="} : c.environment);
    const RunResult run = run_program(argv, options);
    ASSERT_EQ(run.status, 0) << run.err;
    BmpInfo info;
    ASSERT_TRUE(parse_bmp_info(read_file(dir / "BIG.MON"), &info));
    // The width in the file is in whole bytes: 1200 * 400 / 900 gives 533, which needs 67 bytes,
    // or 536 pixels. MONOCUT's own message gives 533, as the next test shows.
    EXPECT_EQ(info.width, c.width) << run.out;
    EXPECT_EQ(info.height, c.height);
    std::string why;
    EXPECT_TRUE(picpak_accepts(read_file(dir / "BIG.MON"), &why)) << why;
  }
}

// The batch builder's record of the document a copy stands for: MONOCUT's
// line names the user's picture when the record names its output, and its own
// input otherwise.
TEST(Monocut, SaysWhichDocumentItShrankWhenTheRecordNamesItsOutput) {
  dos::ScratchDirectory dir;
  write_file(dir / "IMG_~1.BMP", kit_test::bitmap_file(1200, 900, 24));
  // A record is the output's path, a line feed and the user's name for the document, with no line
  // feed after it. The first path is the one given to /O below; the second is another file's.
  const struct {
    std::string record, named;
  } cases[] = {
      {dir / "IMG_~1.MON" + "\n" + "Photos/IMG_20240501_101530.JPG", "Photos/IMG_20240501_101530.JPG"},
      {dir / "OTHER.MON" + "\n" + "Photos/OTHER.JPG", dir / "IMG_~1.BMP"},
  };
  for (const auto& c : cases) {
    kit_test::RunOptions options;
    // KIT_PICTURES is emptied so that a "full" from the test's own environment cannot keep the
    // picture at its size, which would leave no line to compare.
    options.environment = kit_test::environment_with({"KIT_DOCUMENT_TITLE=" + c.record, "KIT_PICTURES="});
    const RunResult run =
        run_program({kit_program("MONOCUT"), dir / "IMG_~1.BMP", "/O", dir / "IMG_~1.MON", "/H"}, options);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "MONOCUT: " + c.named +
                           ": 1200x900 scaled down to 533x400 to fit one page (/F keeps the full size)\n");
  }
}

// A 24-bit bitmap of w x h white pixels, those for which `tinted` holds of
// the colour (r, g, b).
std::string bitmap_with(std::uint32_t w, std::uint32_t h, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                        const std::function<bool(std::uint32_t, std::uint32_t)>& tinted) {
  // Rounds the row up to a multiple of four bytes; 16 pixels take 48 and need no padding.
  const std::uint32_t row = (w * 3 + 3) / 4 * 4;
  std::string bmp = "BM";
  const auto put = [&](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) bmp.push_back(static_cast<char>(v >> (8 * i)));
  };
  put(54 + row * h, 4);
  put(0, 4);
  put(54, 4);
  put(40, 4);
  put(w, 4);
  // A positive height means that the rows are stored from the bottom up, which is why the loop
  // below counts down.
  put(h, 4);
  put(1, 2);
  put(24, 2);
  for (int i = 0; i < 6; ++i) put(0, 4);
  // The test comes before the decrement, so the body sees h - 1 down to 0. A condition of y >= 0
  // would hold for ever, as y is unsigned.
  for (std::uint32_t y = h; y-- > 0;) {  // bottom row first
    std::string line(row, '\0');
    for (std::uint32_t x = 0; x < w; ++x) {
      const bool tint = tinted(x, y);
      // A pixel is stored as blue, green, red. Bytes past the last pixel keep the zero the row was
      // filled with.
      line[3 * x] = static_cast<char>(tint ? b : 255);
      line[3 * x + 1] = static_cast<char>(tint ? g : 255);
      line[3 * x + 2] = static_cast<char>(tint ? r : 255);
    }
    bmp += line;
  }
  return bmp;
}

// The black pixels of MONOCUT's one-bit output, as (x, y) from the top left.
std::set<std::pair<std::uint32_t, std::uint32_t>> black_pixels(const std::string& mono) {
  BmpInfo info;
  std::set<std::pair<std::uint32_t, std::uint32_t>> black;
  // A file that cannot be parsed or is not one-bit gives the empty set, which differs from any
  // drawing expected.
  if (!parse_bmp_info(mono, &info) || info.bits != 1) return black;
  const std::uint32_t w = static_cast<std::uint32_t>(info.width), h = static_cast<std::uint32_t>(info.height);
  // One-bit rows fill whole 32-bit words: 16 pixels need 2 bytes but take 4.
  const std::uint32_t row = (w + 31) / 32 * 4;
  for (std::uint32_t y = 0; y < h; ++y) {
    for (std::uint32_t x = 0; x < w; ++x) {
      // Turns y round, since the bottom row is stored first. In a 16 x 4 picture, (4, 1) lies in
      // the third stored row, 8 bytes past the offset, under the mask 0x80 >> 4 = 0x08. Widening
      // to size_t before the multiplication keeps it from overflowing 32 bits.
      const std::size_t at = info.offset + std::size_t{h - 1 - y} * row + x / 8;
      // A set bit counts as black; the palette is not consulted. The bounds check leaves out
      // pixels that a short file does not hold.
      if (at < mono.size() && (static_cast<unsigned char>(mono[at]) & (0x80 >> (x % 8))) != 0)
        black.insert({x, y});
    }
  }
  return black;
}

// A pale drawing on white, which the GIF recipe's threshold would leave
// blank (and PICPAK refuse), is cut between its own greys, and says so; a
// blank picture stays blank.
TEST(Monocut, APaleDrawingIsCutBetweenItsOwnGreys) {
  dos::ScratchDirectory dir;
  const auto square = [](std::uint32_t x, std::uint32_t y) { return x >= 4 && x < 8 && y >= 1 && y < 3; };
  // The lowest of the three samples is 169, so any weighted mean of them lies above 150 and the
  // plain threshold would turn the whole square white.
  write_file(dir / "STAR.BMP", bitmap_with(16, 4, 255, 237, 169, square));  // pale yellow
  RunResult run = run_program({kit_program("MONOCUT"), "/150", dir / "STAR.BMP", "/O", dir / "STAR.MON"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The level MONOCUT chooses is left open; only the pixels it produces are fixed, below.
  EXPECT_NE(run.out.find(": all white at the threshold 150; cut at "), std::string::npos) << run.out;
  std::set<std::pair<std::uint32_t, std::uint32_t>> want;
  for (std::uint32_t y = 0; y < 4; ++y)
    for (std::uint32_t x = 0; x < 16; ++x)
      if (square(x, y)) want.insert({x, y});
  // The same function drew the square, so exactly its eight pixels must be black and none of the
  // white around it.
  EXPECT_EQ(black_pixels(read_file(dir / "STAR.MON")), want);
  std::string why;
  EXPECT_TRUE(picpak_accepts(read_file(dir / "STAR.MON"), &why)) << why;

  // The function tints nothing, so the black given as the colour is never used and every pixel is
  // white.
  write_file(dir / "BLANK.BMP",
             bitmap_with(16, 4, 0, 0, 0, [](std::uint32_t, std::uint32_t) { return false; }));
  run = run_program({kit_program("MONOCUT"), "/150", dir / "BLANK.BMP", "/O", dir / "BLANK.MON"});
  ASSERT_EQ(run.status, 0) << run.err;
  // With a single grey there is nothing to cut between, so no message may appear.
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(black_pixels(read_file(dir / "BLANK.MON")).empty());
}

TEST(Monocut, FailureLeavesAnExistingOutputAlone) {
  dos::ScratchDirectory dir;
  // It starts with the right two letters but has 48 bytes, fewer than the 54 of the headers, so it
  // must be refused for its length or contents, not its signature.
  write_file(dir / "BAD.BMP", "BM this is no bitmap at all, it is far too short");
  write_file(dir / "OUT.MON", "old");
  const RunResult run = run_program({kit_program("MONOCUT"), dir / "BAD.BMP", "/O", dir / "OUT.MON"});
  EXPECT_EQ(run.status, 1);
  // This holds only if MONOCUT leaves the output untouched until the input has proved readable.
  EXPECT_EQ(read_file(dir / "OUT.MON"), "old");
}

TEST(Monocut, WrongCommandLinesGiveTheUsageLine) {
  // No file, two files without /O between them, and a threshold of 300, which has the form of /nnn
  // but must be refused.
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{}, {"A.BMP", "B.BMP"}, {"A.BMP", "/300"}}) {
    std::vector<std::string> argv = {kit_program("MONOCUT")};
    argv.insert(argv.end(), words.begin(), words.end());
    const RunResult run = run_program(argv);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "usage: MONOCUT FILE [/O [OUT]] [/nnn] [/H] [/F]\n");
  }
}

TEST(Monocut, MissingInputIsOneLine) {
  dos::ScratchDirectory dir;
  const RunResult run = run_program({kit_program("MONOCUT"), dir / "NONE.BMP", "/O", dir / "X.MON"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind("MONOCUT: ", 0), 0u);
  // A failed run must not leave even an empty output, which a later step could take for a picture.
  EXPECT_FALSE(exists(dir / "X.MON"));
}

}  // namespace
}  // namespace conv_test
