// SPDX-License-Identifier: GPL-3.0-or-later
// DOCPAK through the real COMMAND and BASE.DAT.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/creators/addin_check.h"
#include "tests/support/corpus.h"

namespace creators::e2e {
namespace {

// Two base-36 digits, as add-in names end: 0 gives "00", 35 gives "0z" and 36 gives "10". n must
// stay below 1296, or the first digit runs off the table.
std::string block_name(int n) {
  const char* digits = "0123456789abcdefghijklmnopqrstuvwxyz";
  return std::string{digits[n / 36], digits[n % 36]};
}

// A block shorter than 28000 bytes is filled up with 0x1A, because expect_patched wants each
// region at its full length. A longer one would be cut without notice, so callers pass at most
// 28000 bytes.
Bytes padded(Bytes b) {
  b.resize(28000, 0x1A);
  return b;
}

// Lines of 49 letters and a newline. The letter follows the position in the whole text, not in the
// line, so the second line starts at i = 50 with 'y' and a block taken from the wrong place shows
// up as a mismatch.
Bytes text_of(std::size_t n) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i % 50 == 49 ? '\n' : 'a' + i % 26);
  return b;
}

TEST(DocpakEndToEnd, TheCommandLinesOfOneBlockInOrder) {
  KitCopy kit;
  dos::ScratchDirectory docs;
  write_file(docs / "MEMO.TXT", std::string("A short memo.\r\n"));
  KitRunResult r = kit.run("DOCPAK", {"MEMO.TXT"}, docs.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.lines(), one_add_in_lines(kit, "DOCPAK", "DOCTT040.DAT", "MEMO00"));
  // What the packer reads on standard input, one answer a line; the first two come back below as
  // the add-in's title and viewer.
  const std::string answers = "MEMO.TXT -00\r\ntxtread\r\nadi\r\ny\r\n";
  EXPECT_EQ(r.last_input, Bytes(answers.begin(), answers.end()));
  EXPECT_EQ(r.out, "Reading MEMO.TXT...\n");
  EXPECT_EQ(r.err, "\nText Reader Add-In creator for VESKAN\n");

  MadeAddin made = read_addin(docs / "MEMO00.adi");
  EXPECT_EQ(made.title, "MEMO.TXT -00");
  EXPECT_EQ(made.viewer, "txtread");
  const std::string memo = "A short memo.\r\n";
  expect_patched(made, kDocpak, {padded(Bytes(memo.begin(), memo.end()))});
  // Only the input and the add-in remain, and the kit holds no scratch file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(docs.path()), {}), 2);
  EXPECT_FALSE(exists(kit.program("R.---")));
  EXPECT_FALSE(exists(kit.program("DOCPAK.COM")));
}

TEST(DocpakEndToEnd, BlocksAndTheLeadByteCarry) {
  KitCopy kit;
  dos::ScratchDirectory docs;
  Bytes text = text_of(56001);
  text[27999] = 0x88;  // a lead byte ends block 0 and begins block 1
  write_file(docs / "NOVEL.TXT", text);
  KitRunResult r = kit.run("DOCPAK", {"/0", "NOVEL.TXT"}, docs.path());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::size_t starts[] = {0, 27999, 55999};
  for (int n = 0; n < 3; ++n) {
    MadeAddin made = read_addin(docs / ("NOVEL0" + std::to_string(n) + ".adi"));
    // The first line is every add-in's title: the name says which document they are of.
    EXPECT_EQ(made.title,
              "NOVEL.TXT: abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvw -0" + std::to_string(n));
    const std::size_t end = std::min<std::size_t>(starts[n] + 28000, text.size());
    expect_patched(made, kDocpak, {padded(Bytes(text.begin() + starts[n], text.begin() + end))});
  }
  EXPECT_FALSE(exists(docs / "NOVEL03.adi"));
  EXPECT_EQ(r.lines().size(), 18u);
}

// DOCPAK on its own, given a text written in UTF-8 or EUC-JP, makes the add-in
// NKF's Shift-JIS would have made, and leaves no file of its conversion.
TEST(DocpakEndToEnd, UtfEightAndEucJpTextsReadRight) {
  KitCopy kit;
  const std::string sjis = "\x93\xFA\x96\x7B\x82\xCC\x83\x81\x83\x82\r\n";  // 日本のメモ
  const struct {
    const char* code;
    std::string text;
  } cases[] = {{"UTF-8", "\xE6\x97\xA5\xE6\x9C\xAC\xE3\x81\xAE\xE3\x83\xA1\xE3\x83\xA2\r\n"},
               {"EUC-JP", "\xC6\xFC\xCB\xDC\xA4\xCE\xA5\xE1\xA5\xE2\r\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    dos::ScratchDirectory docs;
    write_file(docs / "MEMO.TXT", c.text);
    KitRunResult r = kit.run("DOCPAK", {"/0", "MEMO.TXT"}, docs.path());
    ASSERT_EQ(r.status, 0) << r.err;
    MadeAddin made = read_addin(docs / "MEMO00.adi");
    EXPECT_EQ(made.title, "\x93\xFA\x96\x7B\x82\xCC\x83\x81\x83\x82 -00");
    expect_patched(made, kDocpak, {padded(Bytes(sjis.begin(), sjis.end()))});
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(docs.path()), {}), 2);
  }
}

// Both the path and an option begin with a slash. The first run has no option and the second has
// one in front of the path, so each reading is tried.
TEST(DocpakEndToEnd, AnAbsolutePathIsNeverTakenForTheOption) {
  KitCopy kit;
  dos::ScratchDirectory docs;
  write_file(docs / "MEMO.TXT", std::string("memo"));
  // The batch builders upper-case whole paths; the host layer finds them case-blind.
  KitRunResult r = kit.run("DOCPAK", {docs / "MEMO.TXT"}, "/");
  ASSERT_EQ(r.status, 0) << r.err;
  // The path as it was given, with the block number after it.
  EXPECT_EQ(read_addin(docs / "MEMO00.adi").title, docs / "MEMO.TXT -00");
  // This run writes the same MEMO00.adi again, so the first title has to be read before it. With
  // /8 nothing but the number is left of the title.
  r = kit.run("DOCPAK", {"/8", docs / "MEMO.TXT"}, "/");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_addin(docs / "MEMO00.adi").title, " -00");
}

// The blanks force quotes around both paths of a COPY line. The expected title is 111 bytes, not
// 128: two bytes and a slash, 100 letters, ".TXT" and " -00". The folder name of 159 bytes could
// not fit, so it goes as a whole.
TEST(DocpakEndToEnd, LongNamesWithBlanksInTheKitAndTheDocuments) {
  KitCopy kit(kit_test::CommandLines::logged, "my kit " + std::string(120, 'k'));
  dos::ScratchDirectory docs;
  const std::string dir = docs / ("a folder " + std::string(150, 'f'));
  std::filesystem::create_directory(dir);
  const std::string name = dir + "/" + std::string(100, 'n') + ".TXT";
  write_file(name, std::string("text"));
  KitRunResult r = kit.run("DOCPAK", {name}, docs.path());
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.lines().size(), 6u);
  EXPECT_EQ(r.lines()[0], "COPY \"" + kit.program("DOCTT040.DAT") + "\" \"" + dir + "/" +
                              std::string(100, 'n') + "00\" >NUL");
  EXPECT_GT(r.lines()[2].size(), 250u);
  // The title is cut from the front to the 128 bytes the organiser holds.
  EXPECT_EQ(read_addin(dir + "/" + std::string(100, 'n') + "00.adi").title,
            "\x81\x63/" + std::string(100, 'n') + ".TXT -00");
}

TEST(DocpakEndToEnd, AKitDirectoryWithADotInItsName) {
  KitCopy kit(kit_test::CommandLines::logged, "MY.KIT");
  dos::ScratchDirectory docs;
  write_file(docs / "MEMO.TXT", std::string("memo"));
  KitRunResult r = kit.run("DOCPAK", {"MEMO.TXT"}, docs.path());
  ASSERT_EQ(r.status, 0) << r.err;
  // The same lines as for a kit without a dot, so a dot ahead of the last slash must not pass for
  // the start of an extension.
  EXPECT_EQ(r.lines(), one_add_in_lines(kit, "DOCPAK", "DOCTT040.DAT", "MEMO00"));
  EXPECT_EQ(read_addin(docs / "MEMO00.adi").title, "MEMO.TXT -00");
}

TEST(DocpakEndToEnd, OfTheNamesAPatternGivesOnlyTheFirstIsConverted) {
  KitCopy kit;
  dos::ScratchDirectory docs;
  write_file(docs / "A.TXT", std::string("a"));
  write_file(docs / "B.TXT", std::string("b"));
  KitRunResult r = kit.run("DOCPAK", {"*.TXT"}, docs.path());
  ASSERT_EQ(r.status, 0) << r.err;
  // The output is compared whole, so even a message about B.TXT would fail here.
  EXPECT_EQ(r.out, "Reading A.TXT...\n");
  EXPECT_TRUE(exists(docs / "A00.adi"));
  EXPECT_FALSE(exists(docs / "B00.adi"));
}

TEST(DocpakEndToEnd, APackerThatMakesNoAddInIsReportedAndTheRunGoesOn) {
  const struct {
    const char* what;
    const char* base_dat;  // nullptr: no BASE.DAT at all
    // Command lines expected for two blocks: 2 * 6 = 12 when the packer is run, 2 * 5 = 10 when
    // the run line is left out.
    std::size_t lines;
  } cases[] = {
      {"a failing packer", "#!/bin/sh\nexit 3\n", 12},
      // The run line would name DOCPAK itself; it is left out.
      {"no packer", nullptr, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KitCopy kit;
    dos::ScratchDirectory docs;
    // Removed in both cases, so that the case with nullptr really has no packer.
    std::filesystem::remove(kit.program("BASE.DAT"));
    if (c.base_dat != nullptr) {
      write_file(kit.program("BASE.DAT"), std::string(c.base_dat));
      // The script is started as a program, which takes the execute permission.
      std::filesystem::permissions(kit.program("BASE.DAT"), std::filesystem::perms::owner_all);
    }
    // One byte over 28000 makes a second block; its own message below shows that the run went on
    // after the first failure.
    write_file(docs / "MEMO.TXT", text_of(28001));
    KitRunResult r = kit.run("DOCPAK", {"MEMO.TXT"}, docs.path());
    // Failed add-ins end the run with 2, unlike the 1 of a missing template.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("MEMO00.adi:add-in not made.\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("MEMO01.adi:add-in not made.\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.lines().size(), c.lines);
    // The intermediate and scratch files must go even when no add-in came of them.
    EXPECT_FALSE(exists(docs / "MEMO00"));
    EXPECT_FALSE(exists(kit.program("R.---")));
    EXPECT_FALSE(exists(kit.program("DOCPAK.COM")));
  }
}

TEST(DocpakEndToEnd, AMissingTemplateEndsTheRunWithTheIntermediateName) {
  KitCopy kit;
  dos::ScratchDirectory docs;
  std::filesystem::remove(kit.program("DOCTT040.DAT"));
  write_file(docs / "MEMO.TXT", std::string("memo"));
  // An add-in from an earlier run must be gone after the failure, or it would pass for the result
  // of this one.
  write_file(docs / "MEMO00.adi", std::string("an old add-in"));
  KitRunResult r = kit.run("DOCPAK", {"MEMO.TXT"}, docs.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("MEMO00:Can't fileopen.\n"), std::string::npos) << r.err;
  EXPECT_FALSE(exists(docs / "MEMO00.adi"));
}

// The checksums of every add-in a run made, in order, folded into one.
std::uint32_t run_checksum(const std::string& dir, const std::string& base, int* count) {
  Bytes sums;
  // *count is both the next block number and the result. The first missing name ends the loop, so
  // add-ins after a gap are not counted.
  for (*count = 0;; ++*count) {
    const std::string name = dir + "/" + base + block_name(*count) + ".adi";
    if (!exists(name)) break;
    // An add-in that does not verify has already failed the test inside read_addin and adds a
    // checksum of 0.
    const std::uint32_t crc = read_addin(name).crc;
    // Lowest byte first, whatever the host's byte order: 0x12345678 adds 78 56 34 12.
    for (int i = 0; i < 4; ++i) sums.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
  }
  return addin::crc32(sums);
}

// Block 1 of this text ends on the second byte of 0x83 0x91, which lies in the
// lead range: block 2 begins after it, not with it. With /0 the nine add-ins'
// titles begin with the file's name before the text's first line.
TEST(DocpakEndToEnd, GoldenChecksumsOfACorpusText) {
  KIT_TEST_NEEDS_CORPUS();
  KitCopy kit;
  const struct {
    std::vector<std::string> option;
    int count;
    std::uint32_t crc;
  } cases[] = {{{}, 9, 0xa4b4ef7a}, {{"/0"}, 9, 0xc41fbce3}, {{"/8"}, 9, 0x3317d209}};
  for (const auto& c : cases) {
    dos::ScratchDirectory docs;
    write_file(docs / "KOJIKI.TXT", read_bytes(kit_test::corpus_path("text/sjis-aozora-kojiki-51732.txt")));
    std::vector<std::string> args = c.option;
    args.push_back("KOJIKI.TXT");
    KitRunResult r = kit.run("DOCPAK", args, docs.path());
    ASSERT_EQ(r.status, 0) << r.err;
    int count = 0;
    const std::uint32_t crc = run_checksum(docs.path(), "KOJIKI", &count);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(crc, c.crc);
  }
}

}  // namespace
}  // namespace creators::e2e
