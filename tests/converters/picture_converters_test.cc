// SPDX-License-Identifier: GPL-3.0-or-later
// PICLODE and PHOLODE on the corpus, then MONOCUT on what they leave, as the GIF
// and JPEG recipes run them.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include "tests/converters/picpak_check.h"
#include "tests/converters/converter_support.h"
#include "src/dos/ascii_case.h"

namespace conv_test {
namespace {

namespace fs = std::filesystem;

std::string stem(const std::string& path) { return fs::path(path).stem().string(); }

// The pixel rows of a bitmap, without its headers, with its dimensions and depth.
std::string pixel_part(const std::string& bmp) {
  BmpInfo info;
  if (!parse_bmp_info(bmp, &info)) return "";
  return std::to_string(info.width) + "x" + std::to_string(info.height) + "x" + std::to_string(info.bits) +
         ":" + bmp.substr(info.offset);
}

// Runs the converter on a copy of the corpus file, named in upper case as the
// batch builders name it, and returns the run; *bmp receives the bitmap left
// beside it (empty when there is none).
RunResult convert_copy(const std::string& program, const std::string& path, const dos::ScratchDirectory& dir,
                       std::string* bmp) {
  const std::string name = fs::path(path).filename().string();
  fs::copy_file(path, dir / name, fs::copy_options::overwrite_existing);
  const RunResult run = run_program({kit_program(program), dos::ascii_upper(dir.path() + "/" + name)});
  const std::string out = dir / (dos::ascii_upper(stem(name)) + ".BMP");
  *bmp = exists(out) ? read_file(out) : "";
  return run;
}

void expect_clean_failure(const RunResult& run, const std::string& program, const std::string& bmp,
                          const std::string& name) {
  EXPECT_EQ(run.status, 1) << name;
  EXPECT_EQ(run.err.rfind(program + ": ", 0), 0u) << name << ": " << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << name << ": " << run.err;
  EXPECT_EQ(bmp, "") << name << " left a bitmap";
}

// MONOCUT as the recipe runs it on the converter's bitmap; PICPAK must take the result.
void expect_monocut_makes_picpak_input(const dos::ScratchDirectory& dir, const std::string& bmp_name,
                                       const std::vector<std::string>& options, const std::string& name) {
  std::vector<std::string> argv = {kit_program("MONOCUT"), dir / bmp_name, "/O", dir / "P.MON"};
  argv.insert(argv.end(), options.begin(), options.end());
  const RunResult run = run_program(argv);
  ASSERT_EQ(run.status, 0) << name << ": " << run.err;
  std::string why;
  EXPECT_TRUE(picpak_accepts(read_file(dir / "P.MON"), &why)) << name << ": " << why;
}

bool gif_is_bad(const std::string& name) {
  static const std::set<std::string> bad = {"image-rs-zero-loop-count.gif",
                                            "libnsgif-lzwof.gif",
                                            "libnsgif-lzwoob.gif",
                                            "pillow-decompression_bomb.gif",
                                            "pillow-zero_width.gif",
                                            "pillow-issue_2811.gif",  // LZW code size 11: giflib refuses it
                                            "wuffs-artificial-no-frames.gif",
                                            "wuffs-artificial-pixel-data-none.gif",
                                            "wuffs-artificial-pixel-data-not-enough.gif",
                                            "wuffs-artificial-zero-width-frame.gif",
                                            "wuffs-hippopotamus.interlaced.truncated.gif"};
  return bad.count(name) > 0;
}

TEST(Piclode, CorpusGifs) {
  KIT_TEST_NEEDS_CORPUS();
  dos::ScratchDirectory dir;
  int converted = 0;
  std::vector<std::string> files = corpus_files("gif");
  const std::vector<std::string> fuzz = corpus_files("gif/fuzz");
  for (const std::string& path : files) {
    const std::string name = fs::path(path).filename().string();
    std::string bmp;
    const RunResult run = convert_copy("PICLODE", path, dir, &bmp);
    if (gif_is_bad(name)) {
      expect_clean_failure(run, "PICLODE", bmp, name);
      continue;
    }
    ASSERT_EQ(run.status, 0) << name << ": " << run.err;
    BmpInfo info;
    ASSERT_TRUE(parse_bmp_info(bmp, &info)) << name;
    EXPECT_EQ(info.bits, 8) << name;
    expect_monocut_makes_picpak_input(dir, dos::ascii_upper(stem(name)) + ".BMP", {"/150"}, name);
    ++converted;
  }
  EXPECT_GT(converted, 40);
  // The fuzzer's files are all damaged somewhere; none may crash or leave output,
  // though a few still hold a readable first frame.
  for (const std::string& path : fuzz) {
    const std::string name = fs::path(path).filename().string();
    std::string bmp;
    const RunResult run = convert_copy("PICLODE", path, dir, &bmp);
    ASSERT_TRUE(run.status == 0 || run.status == 1) << name;
    if (run.status == 1) expect_clean_failure(run, "PICLODE", bmp, name);
  }
}

TEST(Piclode, GoldenOutputOfACorpusGif) {
  KIT_TEST_NEEDS_CORPUS();
  dos::ScratchDirectory dir;
  std::string bmp;
  const RunResult run =
      convert_copy("PICLODE", corpus_path("gif/wuffs-hippopotamus.interlaced.gif"), dir, &bmp);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(checksum(bmp), "8301d7da513c2b88");
}

bool jpeg_is_bad(const std::string& name) {
  static const std::set<std::string> bad = {
      "image-rs-oss-fuzz-36829.jpeg",         "ljt-monkey12.jpg",
      "pillow-hopper_bad_exif.jpg",           "pillow-truncated_jpeg.jpg",
      "wuffs-peacock.default.truncated.jpeg", "wuffs-peacock.progressive.truncated.jpeg"};
  return bad.count(name) > 0;
}

TEST(Pholode, CorpusJpegsGiveDjpegsPixels) {
  KIT_TEST_NEEDS_CORPUS();
  ASSERT_TRUE(exists("/usr/bin/djpeg")) << "djpeg is needed (libjpeg-turbo-progs, scripts/deps.sh)";
  dos::ScratchDirectory dir;
  int same_as_djpeg = 0;
  for (const std::string& path : corpus_files("jpeg")) {
    const std::string name = fs::path(path).filename().string();
    std::string bmp;
    const RunResult run = convert_copy("PHOLODE", path, dir, &bmp);
    if (jpeg_is_bad(name)) {
      expect_clean_failure(run, "PHOLODE", bmp, name);
      continue;
    }
    ASSERT_EQ(run.status, 0) << name << ": " << run.err;
    if (name.find("orientation") == std::string::npos) {
      const RunResult djpeg = run_program({"/usr/bin/djpeg", "-bmp", path});
      EXPECT_TRUE(pixel_part(bmp) == pixel_part(djpeg.out)) << name << " differs from djpeg -bmp";
      ++same_as_djpeg;
    }
    expect_monocut_makes_picpak_input(dir, dos::ascii_upper(stem(name)) + ".BMP", {"/H"}, name);
  }
  EXPECT_GT(same_as_djpeg, 35);
}

// The corpus holds the same photo under EXIF orientations 2 to 8; turned
// upright, each must show what the plain photo shows, within the error of its
// own encoding (about 5 grey levels on average; a wrong turn gives about 80).
TEST(Pholode, ExifOrientationIsAppliedToCorpusPhotos) {
  KIT_TEST_NEEDS_CORPUS();
  dos::ScratchDirectory dir;
  const std::string corpus = corpus_path("jpeg/");
  std::string upright;
  ASSERT_EQ(convert_copy("PHOLODE", corpus + "pillow-hopper.jpg", dir, &upright).status, 0);
  const std::string reference = pixel_part(upright);
  for (int orientation = 2; orientation <= 8; ++orientation) {
    std::string bmp;
    const std::string name = "pillow-hopper_orientation_" + std::to_string(orientation) + ".jpg";
    ASSERT_EQ(convert_copy("PHOLODE", corpus + name, dir, &bmp).status, 0) << name;
    const std::string turned = pixel_part(bmp);
    ASSERT_EQ(turned.size(), reference.size()) << name;
    ASSERT_EQ(turned.substr(0, turned.find(':')), reference.substr(0, reference.find(':'))) << name;
    long difference = 0;
    for (std::size_t i = turned.find(':') + 1; i < turned.size(); ++i)
      difference +=
          std::abs(static_cast<unsigned char>(turned[i]) - static_cast<unsigned char>(reference[i]));
    EXPECT_LT(difference / static_cast<double>(turned.size()), 10.0) << name;
  }
}

TEST(PictureConverters, CommandLines) {
  for (const std::string program : {"PICLODE", "PHOLODE"}) {
    const RunResult none = run_program({kit_program(program)});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "usage: " + program + (program == "PICLODE" ? " FILE.GIF\n" : " FILE.JPG\n"));
    const RunResult two = run_program({kit_program(program), "A", "B"});
    EXPECT_EQ(two.status, 1);
    dos::ScratchDirectory dir;
    const RunResult missing = run_program({kit_program(program), dir / "NONE.GIF"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err.rfind(program + ": ", 0), 0u);
  }
}

TEST(PictureConverters, ABitmapNeverReplacesItsOwnInput) {
  dos::ScratchDirectory dir;
  write_file(dir / "PIC.BMP", "not a jpeg");
  const RunResult run = run_program({kit_program("PHOLODE"), dir / "pic.bmp"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(read_file(dir / "PIC.BMP"), "not a jpeg");
}

// A 2 x 2 bitmap of 24 bits, black, white / white, black.
std::string small_bmp() {
  const std::string rows =
      std::string("\0\0\0\xFF\xFF\xFF\0\0", 8) + std::string("\xFF\xFF\xFF\0\0\0\0\0", 8);
  std::string bmp = "BM";
  auto u32 = [&bmp](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bmp.push_back(static_cast<char>(v >> (8 * i)));
  };
  auto u16 = [&bmp](std::uint16_t v) {
    bmp.push_back(static_cast<char>(v));
    bmp.push_back(static_cast<char>(v >> 8));
  };
  u32(54 + 16), u32(0), u32(54);
  u32(40), u32(2), u32(2), u16(1), u16(24), u32(0), u32(16), u32(2835), u32(2835), u32(0), u32(0);
  return bmp + rows;
}

// The converters read a file as they decode it: one of 300 MB (sparse, so the
// test writes little) that is no picture is refused on its first bytes, and of a
// bitmap followed by junk only the bitmap is read, in memory far below the size
// of the file (which a converter that read it whole would need).
TEST(PictureConverters, AHugeFileIsReadOnlyAsFarAsThePictureGoes) {
  constexpr std::uintmax_t kHuge = 300u << 20;
  dos::ScratchDirectory dir;
  const struct {
    const char* program;
    std::string start;  // the file's first bytes; zero bytes follow
    int status;
  } cases[] = {
      {"PHOLODE", "", 1},
      {"PICLODE", "", 1},
      {"MONOCUT", "", 1},
      {"MONOCUT", small_bmp(), 0},
  };
  for (const auto& c : cases) {
    const std::string path = dir / "HUGE.DAT";
    write_file(path, c.start);
    fs::resize_file(path, kHuge);
    std::vector<std::string> argv = {kit_program(c.program), path};
    if (std::string(c.program) == "MONOCUT") argv.insert(argv.end(), {"/O", dir / "OUT.BMP"});
    const RunResult run = run_program(argv);
    EXPECT_EQ(run.status, c.status) << c.program << ": " << run.err;
  }
  rusage children{};
  ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &children), 0);
  EXPECT_LT(children.ru_maxrss, 150 * 1024) << "peak resident set of a converter, KiB";
}

}  // namespace
}  // namespace conv_test
