// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/creators/docpak.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "src/common/exit_status.h"
#include "src/creators/creator_kind.h"
#include "tests/support/fake_shell.h"
#include "src/dos/run_folder.h"
#include "src/dos/scratch_directory.h"
#include "tests/support/test_files.h"

namespace creators::docpak {
namespace {

using kit_test::Bytes;

// Tables check parse_arguments and take_title_text alone; the fixture tests then call docpak::run
// on files in a scratch directory, with a fake shell in the context. Results are read back from
// the add-in files, from what the shell recorded and from the error stream. That stream collects
// over all the runs of one test, so a test that compares its whole text clears it between runs.
TEST(DocpakArguments, OnlySlashAndOneCharacterIsTheOption) {
  const struct {
    std::vector<std::string> args;
    bool ok;
    const char* file;
    // The option character minus '0', kept as a byte. 'A' gives 65 - 48 = 17; '/' lies one below
    // '0', so "//" gives -1, stored as 255, which is kNoTitleOffset: the same as no option.
    int offset;
  } cases[] = {
      {{"MEMO.TXT"}, true, "MEMO.TXT", 255},
      {{"/0", "MEMO.TXT"}, true, "MEMO.TXT", 0},
      {{"/8", "MEMO.TXT", "ignored"}, true, "MEMO.TXT", 8},
      {{"//", "MEMO.TXT"}, true, "MEMO.TXT", 255},
      {{"/A", "MEMO.TXT"}, true, "MEMO.TXT", 17},
      {{"/HOME/ME/DOCS/MEMO.TXT"}, true, "/HOME/ME/DOCS/MEMO.TXT", 255},
      {{"/tmp", "MEMO.TXT"}, true, "/tmp", 255},
      {{"/0"}, false, "", 255},
      {{}, false, "", 255},
  };
  for (const auto& c : cases) {
    Arguments a;
    ASSERT_EQ(parse_arguments(c.args, &a), c.ok) << ::testing::PrintToString(c.args);
    // A refused command line may leave the fields half set: "/0" alone stores offset 0 before the
    // missing file name is noticed, so they are not compared.
    if (!c.ok) continue;
    EXPECT_EQ(a.file, c.file);
    EXPECT_EQ(a.title_offset, c.offset);
  }
}

// Compares the collected title, not the return value: the empty text returns false, as more text
// could follow, and the other cases return true. The literal with 0x1A is split because the hex
// escape would otherwise take the next letters, 'a' and 'f', as further digits.
TEST(DocpakTitle, ALineOfTextAtMost119Bytes) {
  const struct {
    std::string text;
    std::string title;
  } cases[] = {
      {"Title\r\nbody", "Title"},
      {"Ti\rtle\n", "Title"},
      {"short\x1a"
       "after",
       "short"},
      {std::string(200, 'x') + "\n", std::string(119, 'x')},
      {std::string(118, 'x') + "\nmore", std::string(118, 'x')},
      {"", ""},
  };
  for (const auto& c : cases) {
    std::string title;
    take_title_text(c.text, &title);
    EXPECT_EQ(title, c.title) << c.text;
  }
}

class DocpakRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The filling 0xEE differs from the bytes of the test texts and from the 0x1A padding, so any
    // part of the block that the run left unpatched shows in the comparison.
    kit_test::write_file(kit_ / "DOCTT040.DAT", Bytes(template_length(kDocpak), 0xEE));
    kit_test::write_file(kit_ / "BASE.DAT", std::string("packer"));
    std::string error;
    ASSERT_TRUE(scratch_.create(&error)) << error;
    // The program path given here is what the usage line repeats. The journal, which creator_main
    // passes last, is left at its default.
    env_ = {"/kit/DOCPAK", kit_.path() + "/", &scratch_, &shell_, &out_, &err_};
  }

  int run(std::vector<std::string> args) { return docpak::run(args, env_); }

  // The block that add-in NAME.adi carries.
  Bytes block(const std::string& name) {
    Bytes addin = kit_test::read_bytes(docs_ / name);
    // An add-in of the wrong length gives an empty block. That equals no expected block of 28000
    // bytes, so the comparison fails, and the iterator below can't pass the end of a short file.
    if (addin.size() != template_length(kDocpak)) return {};
    return Bytes(addin.begin() + 2816, addin.end());
  }

  // The title line of the last add-in made.
  std::string titles() { return shell_.answers.substr(0, shell_.answers.find('\r')); }

  // Members are destroyed in reverse order, so env_, which points to several of the others, goes
  // first. Keep it last.
  dos::ScratchDirectory kit_, docs_;
  FakeShell shell_;
  std::ostringstream out_, err_;
  dos::RunFolder scratch_;
  Context env_;
};

// Plain letters, so no block ends on a lead byte. The pattern repeats every 26 bytes and 28000
// leaves 24 over: the second block starts with 'y', not 'a', and a block that repeats its
// neighbour is noticed.
Bytes text_of(std::size_t n) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>('a' + i % 26);
  return b;
}

// Fills up to 28000 bytes with 0x1A, as the run does for its last block. A longer argument would
// be cut.
Bytes padded(Bytes b) {
  b.resize(kBlockSize, kEndOfText);
  return b;
}

// An empty file still makes one add-in, all padding, because the run tests for the last block
// before it reads. A length that is an exact multiple, such as 56000, gets no empty block after
// it, while 56001 makes a third block of one letter.
TEST_F(DocpakRun, BlockBoundaries) {
  const struct {
    std::size_t size;
    std::size_t blocks;
  } cases[] = {{0, 1}, {1, 1}, {28000, 1}, {28001, 2}, {56000, 2}, {56001, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    const Bytes text = text_of(c.size);
    kit_test::write_file(docs_ / "MEMO.TXT", text);
    ASSERT_EQ(run({docs_ / "MEMO.TXT"}), 0) << err_.str();
    for (std::size_t n = 0; n < c.blocks; ++n) {
      const std::string name = "MEMO0" + std::to_string(n) + ".adi";
      const std::size_t from = n * kBlockSize, to = std::min(c.size, from + kBlockSize);
      EXPECT_EQ(block(name), padded(Bytes(text.begin() + from, text.begin() + to))) << name;
      // The next case writes the same names; without this it could be judged by an add-in of an
      // earlier run.
      std::filesystem::remove(docs_ / name);
    }
    EXPECT_FALSE(kit_test::exists(docs_ / ("MEMO0" + std::to_string(c.blocks) + ".adi")));
  }
}

TEST_F(DocpakRun, ALeadByteAtTheEndOfABlockBeginsTheNextToo) {
  Bytes text = text_of(28001);
  text[27999] = 0x82;  // the 28000th byte
  kit_test::write_file(docs_ / "MEMO.TXT", text);
  ASSERT_EQ(run({docs_ / "MEMO.TXT"}), 0);
  // The first block keeps the lead byte, and the run then advances by 27999 instead of 28000. What
  // remains goes from 28001 to 28002 and, less 28000, to 2: the lead byte again and the byte after
  // it.
  EXPECT_EQ(block("MEMO00.adi"), Bytes(text.begin(), text.begin() + 28000));
  EXPECT_EQ(block("MEMO01.adi"), padded({0x82, text[28000]}));
}

// Texts of two-byte characters whose second byte lies in the lead range, so that
// every block boundary falls on such a pair: a block that ends on the second
// byte is followed by one that starts after it, and one that ends on the first
// byte hands that byte on. Joined again, the blocks give the text back, and each
// block starts on a character.
TEST_F(DocpakRun, ABlockEndingOnASecondByteInTheLeadRangeIsNotReadAgain) {
  const struct {
    const char* what;
    std::size_t single_bytes;  // one-byte characters before the pairs
    std::uint8_t first, second;
    // 3 * 28000 / 2 = 42000 pairs are 84000 bytes, three full blocks. With one byte before them
    // the first boundary falls inside a pair, so the blocks start at 0, 27999, 55999 and 83999,
    // and the fourth holds 2 bytes.
    std::size_t pairs;
  } cases[] = {
      {"88 9F from the start", 0, 0x88, 0x9F, 3 * kBlockSize / 2},
      {"88 9F after one byte", 1, 0x88, 0x9F, 3 * kBlockSize / 2},
      {"E0 E0 from the start", 0, 0xE0, 0xE0, 3 * kBlockSize / 2 + 7},
      {"FC 81 after one byte", 1, 0xFC, 0x81, 3 * kBlockSize / 2 + 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes text(c.single_bytes, 'a');
    for (std::size_t i = 0; i < c.pairs; ++i) {
      text.push_back(c.first);
      text.push_back(c.second);
    }
    // The loop below takes blocks until a name is missing, so an add-in left by an earlier case
    // would be counted as one of this case.
    for (const auto& entry : std::filesystem::directory_iterator(docs_.path()))
      std::filesystem::remove(entry);
    kit_test::write_file(docs_ / "PAIRS.TXT", text);
    ASSERT_EQ(run({docs_ / "PAIRS.TXT"}), 0) << err_.str();

    Bytes joined;
    std::size_t start = 0;  // where the current block lies in the text
    for (std::size_t n = 0;; ++n) {
      const std::string name = "PAIRS0" + std::to_string(n) + ".adi";
      if (!kit_test::exists(docs_ / name)) break;
      Bytes b = block(name);
      ASSERT_EQ(b.size(), kBlockSize) << name;
      // Outside the one-byte start, a character begins at an even distance from it.
      if (start >= c.single_bytes) {
        EXPECT_EQ((start - c.single_bytes) % 2, 0u) << name << " starts inside a character";
      }
      // The last block holds less text than 28000 bytes; the rest is padding and is left out of
      // the comparison.
      const std::size_t taken = std::min(kBlockSize, text.size() - start);
      ASSERT_EQ(Bytes(b.begin(), b.begin() + taken),
                Bytes(text.begin() + start, text.begin() + start + taken))
          << name;
      // Worked out from the layout of the pairs, not with the function the run uses. In the second
      // case block 0 ends at 28000, and 28000 - 1 is odd: its last byte is a first byte and is
      // handed on. Block 1 ends at 27999 + 28000 = 55999, an even distance, so nothing is.
      const bool handed_on = start + taken < text.size() && (start + taken - c.single_bytes) % 2 == 1;
      joined.insert(joined.end(), b.begin(), b.begin() + taken - (handed_on ? 1 : 0));
      start += taken - (handed_on ? 1 : 0);
    }
    EXPECT_EQ(joined, text);
  }
}

// A text in another code is read as NKF reads it: the add-in carries its
// Shift-JIS, whichever code it was written in, and a title read from the text
// is Shift-JIS too. A Shift-JIS text keeps its bytes.
TEST_F(DocpakRun, ATextInAnotherCodeIsReadAsShiftJis) {
  const std::string sjis = "\x93\xFA\x96\x7B\x82\xCC\x83\x81\x83\x82\r\nmemo\r\n";  // 日本のメモ
  const struct {
    const char* code;
    // The UTF-16 text contains zero bytes, where a plain C string would end, so its length is
    // given: 2 bytes for the mark, 10 for five characters and 16 for "memo" and two line ends.
    std::string text;
  } cases[] = {
      {"UTF-8", "\xE6\x97\xA5\xE6\x9C\xAC\xE3\x81\xAE\xE3\x83\xA1\xE3\x83\xA2\r\nmemo\r\n"},
      {"UTF-8 with its mark",
       "\xEF\xBB\xBF\xE6\x97\xA5\xE6\x9C\xAC\xE3\x81\xAE\xE3\x83\xA1\xE3\x83\xA2\r\nmemo\r\n"},
      {"EUC-JP", "\xC6\xFC\xCB\xDC\xA4\xCE\xA5\xE1\xA5\xE2\r\nmemo\r\n"},
      {"UTF-16LE",
       std::string("\xFF\xFE\xE5\x65\x2C\x67\x6E\x30\xE1\x30\xE2\x30\r\0\n\0m\0e\0m\0o\0\r\0\n\0", 28)},
      {"Shift-JIS", sjis},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    kit_test::write_file(docs_ / "MEMO.TXT", c.text);
    ASSERT_EQ(run({"/0", docs_ / "MEMO.TXT"}), 0) << err_.str();
    // The same bytes are expected in every case, so a byte order mark must not reach the block
    // either.
    EXPECT_EQ(block("MEMO00.adi"), padded(Bytes(sjis.begin(), sjis.end())));
    EXPECT_EQ(titles(), "\x93\xFA\x96\x7B\x82\xCC\x83\x81\x83\x82 -00");
  }
  // Converted, a UTF-8 text of more than one block's bytes may fit in one.
  std::string long_utf8;
  while (long_utf8.size() < 40000) long_utf8 += "\xE3\x81\x82";  // あ
  // The loop stops at 13334 characters, 40002 bytes of UTF-8. In Shift-JIS they take 26668, less
  // than one block, so blocks must be counted on the converted text.
  kit_test::write_file(docs_ / "LONG.TXT", long_utf8);
  ASSERT_EQ(run({docs_ / "LONG.TXT"}), 0) << err_.str();
  EXPECT_TRUE(kit_test::exists(docs_ / "LONG00.adi"));
  EXPECT_FALSE(kit_test::exists(docs_ / "LONG01.adi"));
}

// 36 full blocks and one byte make 37 add-ins, numbered 0 to 36: number 10 is "0a", 35 is "0z" and
// 36 is "10".
TEST_F(DocpakRun, SuffixesRunInBase36) {
  kit_test::write_file(docs_ / "BIG.TXT", text_of(36 * kBlockSize + 1));
  ASSERT_EQ(run({docs_ / "BIG.TXT"}), 0);
  EXPECT_TRUE(kit_test::exists(docs_ / "BIG0a.adi"));
  EXPECT_TRUE(kit_test::exists(docs_ / "BIG0z.adi"));
  EXPECT_TRUE(kit_test::exists(docs_ / "BIG10.adi"));
  EXPECT_EQ(titles(), docs_ / "BIG.TXT -10");
}

// 1296 is 36 * 36, the first number that needs a third digit; 1295 is still "zz". The text is some
// 36 MB and gives 1297 add-ins, so this test does far more work than the others.
TEST_F(DocpakRun, Block1296HasTheSuffix100) {
  kit_test::write_file(docs_ / "HUGE.TXT", text_of(1296 * kBlockSize + 1));
  ASSERT_EQ(run({docs_ / "HUGE.TXT"}), 0);
  EXPECT_TRUE(kit_test::exists(docs_ / "HUGEzz.adi"));
  EXPECT_TRUE(kit_test::exists(docs_ / "HUGE100.adi"));
  EXPECT_EQ(titles(), docs_ / "HUGE.TXT -100");
}

TEST_F(DocpakRun, Titles) {
  const struct {
    std::vector<std::string> option;
    std::string text;
    // "%IN" stands for the completed input name, which is known only once docs_ exists. The text
    // "12345678" with /8 starts the title exactly at the end of the file, which gives an empty
    // title and no error.
    std::string title_line;
  } cases[] = {
      {{}, "First line\r\n", "%IN -00"},
      {{"//"}, "First line\r\n", "%IN -00"},
      {{"/0"}, "First line\r\nsecond\r\n", "First line -00"},
      {{"/8"}, "Subject:The title\r\n", "The title -00"},
      {{"/8"}, "12345678", " -00"},
      {{"/0"}, std::string(200, 'T') + "\r\n", std::string(119, 'T') + " -00"},
  };
  for (const auto& c : cases) {
    kit_test::write_file(docs_ / "NOTE.TXT", c.text);
    std::vector<std::string> args = c.option;
    args.push_back(docs_ / "NOTE");  // the default extension is found case-blind
    ASSERT_EQ(run(args), 0) << err_.str();
    std::string expected = c.title_line;
    // The title takes the name as the run completed it, with ".txt", although the file was written
    // as "NOTE.TXT".
    if (expected.starts_with("%IN")) expected = docs_ / "NOTE.txt" + expected.substr(3);
    EXPECT_EQ(titles(), expected);
  }
}

TEST_F(DocpakRun, AnAbsolutePathIsTheFileNameNotTheOption) {
  kit_test::write_file(docs_ / "MEMO.TXT", std::string("text"));
  ASSERT_EQ(run({docs_ / "MEMO.TXT"}), 0);
  EXPECT_EQ(titles(), docs_ / "MEMO.TXT -00");
  EXPECT_TRUE(kit_test::exists(docs_ / "MEMO00.adi"));
}

TEST_F(DocpakRun, UsageAndOpenFailures) {
  EXPECT_EQ(run({}), 1);
  EXPECT_EQ(err_.str(), "\nText Reader Add-In creator for VESKAN\nusage: /kit/DOCPAK filename\n");
  err_.str("");
  EXPECT_EQ(run({"/0"}), 1);
  EXPECT_NE(err_.str().find("usage:"), std::string::npos);
  err_.str("");
  EXPECT_EQ(run({docs_ / "NONE"}), 1);
  EXPECT_EQ(err_.str(), std::string(kDocpak.banner) + docs_ / "NONE.txt" + ":Can't fileopen.\n");
  // None of the three failed runs got as far as a shell command.
  EXPECT_TRUE(shell_.lines.empty());
}

// An add-in that is not made does not stop the run: the second block is still tried and reported,
// and only the final status tells of the failure.
TEST_F(DocpakRun, APackerThatMakesNothingGivesANonZeroStatusAfterTheLastBlock) {
  kit_test::write_file(docs_ / "MEMO.TXT", text_of(28001));
  shell_.packer_works = false;
  EXPECT_EQ(run({docs_ / "MEMO.TXT"}), common::kStatusNotMade);
  EXPECT_EQ(err_.str(), std::string(kDocpak.banner) + docs_ / "MEMO00.adi" + ":add-in not made.\n" +
                            docs_ / "MEMO01.adi" + ":add-in not made.\n");
  EXPECT_EQ(shell_.lines.size(), 12u);
}

}  // namespace
}  // namespace creators::docpak
