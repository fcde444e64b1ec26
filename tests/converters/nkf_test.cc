// SPDX-License-Identifier: GPL-3.0-or-later
// NKF against Debian's nkf on every text and page of the corpus.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "tests/converters/converter_support.h"

namespace conv_test {
namespace {

// Runs the NKF program as a separate process and judges it by exit status, standard output and
// standard error alone. Corpus files are compared with what Debian's nkf writes and with stored
// checksums, while texts built here cover long input, pipes, options and errors. kDifferent,
// kCorpusOutput and nkf_hint all go by file name, so renaming a corpus file means changing its
// entries, and perhaps its hint, too. The tests share no state that changes: those that write
// files make their own scratch directory, and they can run in any order.
std::string base_name(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// Files on which nkf -s and NKF part ways on purpose, and why.
const std::map<std::string, std::string> kDifferent = {
    // Characters that Shift-JIS lacks (Latin letters, ©, U+FFFD, astral
    // characters, JIS X 0212): NKF writes their readings (é as e) or the geta
    // mark, nkf drops or changes them; curly quotes in Latin text become plain.
    {"eucjp-w3m-doc-jp-HISTORY.txt", "lacks"},
    {"utf8-uchardet-ja-utf-8.txt", "lacks"},
    {"invalid-sjis-encoding_rs-shift_jis_in_ref.utf8.txt", "geta"},
    {"iso2022jp-inquisitor-codetable-jisx0212.txt", "geta"},
    {"en-readability-keep-tabular-data.html", "lacks"},
    {"en-readability-ol.html", "lacks"},
    {"en-readability-simplyfound-1.html", "lacks"},
    {"en-readability-table-style-attributes.html", "lacks"},
    {"utf16be-chardet-plane1-utf-16be.html", "geta"},
    {"utf16le-chardet-plane1-utf-16le.html", "geta"},
    {"utf8-chardet_chromium_UTF-8_with_no_encoding_specified.html", "geta"},
    {"utf8-chardet_mozilla_bug306272_text.html", "lacks"},
    // Byte pairs that CP932 leaves unassigned, and binary junk: NKF writes the geta
    // mark for each byte that makes no character, nkf passes some and drops others.
    {"invalid-sjis-encoding_rs-shift_jis_in.txt", "geta"},
    {"mixed-macbinary-sjis-namazu-ja-mac-plain.txt", "geta"},
    {"sjis-inquisitor-codetable-with-controls.txt", "geta"},
    // nkf decodes MIME headers of a mail; NKF converts text, not mail.
    {"iso2022jp-namazu-test-mail.txt", "mime"},
};

// nkf does not recognise UTF-16 without a byte-order mark; it is told the code.
std::string nkf_hint(const std::string& name) {
  // rfind with position 0 can match only at the start, so this is a prefix test. The hint rests on
  // the name alone, not on the bytes: utf16le-nobom-uchardet-ja-utf-16le.txt gives -W16L, while a
  // utf16le-bom file matches neither prefix and gets no hint.
  if (name.rfind("utf16le-nobom", 0) == 0) return "-W16L";
  if (name.rfind("utf16be-nobom", 0) == 0) return "-W16B";
  return "";
}

// Every corpus file must pass through NKF with status 0 and nothing on standard error, even those
// listed in kDifferent; the list only excuses a file from the byte comparison.
TEST(Nkf, SameAsNkfOnTheCorpus) {
  KIT_TEST_NEEDS_CORPUS();
  ASSERT_TRUE(exists("/usr/bin/nkf")) << "Debian's nkf is needed (scripts/deps.sh)";
  int compared = 0;
  // The list holds C strings, so each turn makes its own std::string copy; a reference would gain
  // nothing.
  for (const std::string folder : {"text", "html"}) {
    for (const std::string& path : corpus_files(folder)) {
      const std::string name = base_name(path);
      const RunResult ours = run_program({kit_program("NKF")}, input_from(path));
      // ASSERT ends the whole test at the first file that fails, as output of a failed run is not
      // worth comparing. The EXPECT checks below only record a failure and go on to the next file.
      ASSERT_EQ(ours.status, 0) << name << ": " << ours.err;
      EXPECT_EQ(ours.err, "") << name;
      const auto different = kDifferent.find(name);
      if (different != kDifferent.end()) {
        // Of the reasons in kDifferent only "geta" is tested: the output must hold 81 AC, the geta
        // mark in Shift-JIS, at least once. "lacks" and "mime" only tell the reader why the file
        // is there.
        if (different->second == "geta") {
          EXPECT_NE(ours.out.find("\x81\xAC"), std::string::npos) << name;
        }
        // Skipped files do not count in compared, so adding entries to kDifferent brings the total
        // nearer to the limit at the end.
        continue;
      }
      std::vector<std::string> nkf = {"/usr/bin/nkf", "-s"};
      // An empty hint must not be pushed, since it would reach nkf as an empty argument. A
      // UTF-16LE file without a mark runs as nkf -s -W16L, the other files as nkf -s.
      if (!nkf_hint(name).empty()) nkf.push_back(nkf_hint(name));
      const RunResult theirs = run_program(nkf, input_from(path));
      // EXPECT_TRUE on == rather than EXPECT_EQ, which on a mismatch would print both whole texts,
      // raw Shift-JIS bytes included.
      EXPECT_TRUE(ours.out == theirs.out) << name << " differs from nkf -s";
      ++compared;
    }
  }
  // Guards against a test that passes because the loops found few files or none: at least 61 must
  // really have been compared with nkf.
  EXPECT_GT(compared, 60);
}

// NKF's output on each file of the corpus as it was when NKF held the whole text
// in memory; reading in pieces changed none of it.
const std::map<std::string, std::string> kCorpusOutput = {
    {"text/ambiguous-eucjp-namazu-ja-mac-README.TXT", "18c5436a90aee0d9"},
    {"text/cp932-cchardet-wikipediaJa_Japan.txt", "287781d74b510d9b"},
    {"text/cp932-chardet-hardsoft.at.webry.info.xml", "11b450b1431ea798"},
    {"text/cp932-chardet-www2.chuo-u.ac.jp-suishin.xml", "8a9ac9ca0904566e"},
    {"text/en-gutenberg-alice29.txt", "fdc9aa73646ec76e"},
    {"text/en-gutenberg-plrabn12.txt", "0654504f49dd0868"},
    {"text/en-uchardet-ascii.txt", "5f0935fa3816ff2c"},
    {"text/en-wuffs-midsummer.txt", "b80e9ca0168a4dc4"},
    {"text/eucjp-aozora-kojiki-51732.txt", "541733d345d3f4df"},
    {"text/eucjp-chardet-siesta.co.jp.aozora.xml", "e8e53910a807216f"},
    {"text/eucjp-chardet-ude_1.txt", "b490b891d56d9b4f"},
    {"text/eucjp-namazu-README-ja.txt", "3f71778831c80284"},
    {"text/eucjp-uchardet-ja-euc-jp.txt", "ce0742bd8fa8f01e"},
    {"text/eucjp-w3m-doc-jp-HISTORY.txt", "85e1d3a562d0b429"},
    {"text/eucjp-w3m-doc-jp-README.func.txt", "99f4355118ec50db"},
    {"text/invalid-sjis-encoding_rs-shift_jis_in.txt", "9dda6032881af552"},
    {"text/invalid-sjis-encoding_rs-shift_jis_in_ref.utf8.txt", "ef693b5ddc3ccc9a"},
    {"text/iso2022jp-aozora-kojiki-51732.txt", "541733d345d3f4df"},
    {"text/iso2022jp-chardet-ude_1.txt", "b490b891d56d9b4f"},
    {"text/iso2022jp-inquisitor-codetable-jisx0212.txt", "150d6be37ab99376"},
    {"text/iso2022jp-mixed-ascii-namazu-ChangeLog.1.txt", "4dddd45311e4128c"},
    {"text/iso2022jp-namazu-test-mail.txt", "a181d397f29bfb42"},
    {"text/iso2022jp-namazu-test-plain.txt", "9ab422d748cb5d7a"},
    {"text/iso2022jp-uchardet-ja-iso-2022-jp.txt", "237b2e6f6b587578"},
    {"text/mixed-macbinary-sjis-namazu-ja-mac-plain.txt", "703394586e617d82"},
    {"text/sjis-aozora-kojiki-51732.txt", "541733d345d3f4df"},
    {"text/sjis-aozora2html-chukiichiran_kinyurei.txt", "78dcff9526ac700b"},
    {"text/sjis-cchardet-wikipediaJa_One_Thousand_and_One_Nights.txt", "780c217ffd75fa29"},
    {"text/sjis-chardet-blog.paseri.ne.jp.xml", "055bb8abe9325725"},
    {"text/sjis-chardet-ude_1-CR.txt", "3289fa2a31d83180"},
    {"text/sjis-chardet-ude_2.txt", "b490b891d56d9b4f"},
    {"text/sjis-chardet-ude_4.txt", "9fadfddf0fdae6ab"},
    {"text/sjis-inquisitor-codetable-with-controls.txt", "cbf36c96d42a0eee"},
    {"text/sjis-uchardet-ja-shift_jis.txt", "bb8b5fcc43df5edd"},
    {"text/utf16be-bom-chardet-bom-utf-16-be.srt", "ead294aea75681cc"},
    {"text/utf16be-nobom-chardet-nobom-utf16be.txt", "027e02d5641be6b6"},
    {"text/utf16be-nobom-uchardet-ja-utf-16be.txt", "1a5ae7d1a89664d3"},
    {"text/utf16le-bom-aozora-kojiki-51732.txt", "541733d345d3f4df"},
    {"text/utf16le-bom-chardet-bom-utf-16-le.srt", "ead294aea75681cc"},
    {"text/utf16le-nobom-chardet-nobom-utf16le.txt", "027e02d5641be6b6"},
    {"text/utf16le-nobom-uchardet-ja-utf-16le.txt", "1a5ae7d1a89664d3"},
    {"text/utf8-aozora-kojiki-51732.txt", "541733d345d3f4df"},
    {"text/utf8-uchardet-ja-utf-8.txt", "b297c7ea7a3fc368"},
    {"text/utf8-w3m-doc-jp-README.txt", "5cc9343c5358a6fc"},
    {"text/utf8bom-aozora-wagahaiwa_nekodearu.txt", "51f95a114d51cf5d"},
    {"text/utf8bom-chardet-bom-utf-8.srt", "ead294aea75681cc"},
    {"text/utf8bom-chardet-ude_4.txt", "b490b891d56d9b4f"},
    {"html/ascii-chardet_chromium_iso-8859-1_with_no_encoding_specified.html", "8eb756d015b9c69a"},
    {"html/ascii-namazu-test-en-html.html", "bc296a34174e6863"},
    {"html/en-readability-005-unescape-html-entities.html", "e5275ea2285751d2"},
    {"html/en-readability-comment-inside-script-parsing.html", "82f85efc38b903c3"},
    {"html/en-readability-ietf-1.html", "6ffebb0aed2fd672"},
    {"html/en-readability-invalid-attributes.html", "7479735337f48e00"},
    {"html/en-readability-keep-tabular-data.html", "00b6ece2baa47faa"},
    {"html/en-readability-ol.html", "1e8ee29df6517be0"},
    {"html/en-readability-reordering-paragraphs.html", "68ad83cb750f3a6d"},
    {"html/en-readability-simplyfound-1.html", "6616c74f5a38092b"},
    {"html/en-readability-table-style-attributes.html", "d11d84410dbc404d"},
    {"html/en-w3m-doc-MANUAL.html", "cab34dd0fe229bb6"},
    {"html/eucjp-chardet_mozilla_bug426271_text-euc-jp.html", "3767abaea33c0f84"},
    {"html/eucjp-chardet_mozilla_bug431054_text.html", "9645a4235310f403"},
    {"html/eucjp-chardet_mozilla_bug620106_text.html", "f4ffda0b446c41f8"},
    {"html/eucjp-namazu-doc-ja-manual.html", "d5e91425f0f054a2"},
    {"html/eucjp-namazu-doc-ja-tips.html", "75a5099f47226811"},
    {"html/eucjp-namazu-doc-ja-tutorial.html", "0b0072023ec3f417"},
    {"html/eucjp-w3m-doc-jp-FAQ.html", "d13ffe70d2851954"},
    {"html/eucjp-w3m-doc-jp-MANUAL.html", "ec6d21c1034c69b8"},
    {"html/eucjp-w3m-doc-jp-STORY.html", "1e895197bfe484f9"},
    {"html/iso2022jp-namazu-test-html.html", "23947e7fd2bb2f64"},
    {"html/iso2022jp-namazu-test-msg00000.html", "d3c8c832b698c35f"},
    {"html/nulpadded-chardet_mozilla_bug638318_text.html", "6f178a09387acfb3"},
    {"html/sjis-aozora2html-chukiichiran_kinyurei.html", "8b4e68e711d2649a"},
    {"html/sjis-aozora2html-chukiichiran_kinyurei_unicode.html", "0cf7817ce63c0114"},
    {"html/sjis-chardet-chromium_no_encoding_specified.html", "d41cc6076fa3d6b0"},
    {"html/sjis-sakura-HLP000001.html", "58bb2a69706319e9"},
    {"html/sjis-sakura-HLP000004.html", "73fceab5aae2bb83"},
    {"html/sjis-sakura-HLP000078.html", "c73f3b0e5b8c0a55"},
    {"html/sjis-sakura-HLP000089.html", "76a31f4d488339c3"},
    {"html/sjis-sakura-HLP000193.html", "914d04afa1deded3"},
    {"html/sjis-sakura-HLP000268.html", "0248e6bed860af48"},
    {"html/sjis-sakura-HLP_LISENCE-GFDL.html", "5ef9e3824fbe8d77"},
    {"html/sjis-sakura-HLP_UR009.html", "180c0e43ec016cac"},
    {"html/utf16be-chardet-plane1-utf-16be.html", "9742d9723b474c98"},
    {"html/utf16le-chardet-plane1-utf-16le.html", "9742d9723b474c98"},
    {"html/utf8-chardet_chromium_UTF-8_with_no_encoding_specified.html", "31417f9d6d56a147"},
    {"html/utf8-chardet_mozilla_bug306272_text.html", "71e8b70496493b6c"},
    {"html/utf8-chardet_mozilla_bug426271_text-utf-8.html", "83cbc5d89c645f8e"},
    {"html/utf8-readability-hukumusume.html", "8dc376ed8ad69d49"},
    {"html/utf8-readability-yahoo-4.html", "020648e710ac4bf0"},
    {"html/utf8-sakura-HLP000001.html", "50156c5df2c01a6e"},
    {"html/utf8-sakura-HLP000089.html", "182671b9c3126c91"},
    {"html/utf8-w3m-doc-jp-MANUAL.html", "ec6d21c1034c69b8"},
};

// Needs no nkf, and covers the files of kDifferent as well, whose full output the test above does
// not pin down. Equal sums in the table are expected where one text comes in several codes: the
// five kojiki files all give 541733d345d3f4df.
TEST(Nkf, SameOutputAsBeforeOnTheCorpus) {
  KIT_TEST_NEEDS_CORPUS();
  std::map<std::string, std::string> seen;
  for (const std::string folder : {"text", "html"}) {
    for (const std::string& path : corpus_files(folder)) {
      const RunResult run = run_program({kit_program("NKF")}, input_from(path));
      ASSERT_EQ(run.status, 0) << path << ": " << run.err;
      // The folder is part of the key, as in "text/en-uchardet-ascii.txt", so files of the same
      // name under text and html do not overwrite each other.
      seen[folder + "/" + base_name(path)] = checksum(run.out);
    }
  }
  // The loop walks the table, not the corpus: an entry without its file fails, but a file new to
  // the corpus passes unnoticed until it gets an entry here.
  for (const auto& [name, sum] : kCorpusOutput) {
    const auto found = seen.find(name);
    // This has to be an ASSERT: going on with found at end() would dereference an iterator that
    // points to nothing.
    ASSERT_NE(found, seen.end()) << name << " is missing from the corpus";
    EXPECT_EQ(found->second, sum) << name;
  }
}

// A count of zero or less gives an empty string.
std::string repeated(const std::string& s, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += s;
  return out;
}

// Bytes of every value from a fixed seed.
std::string scrambled(std::size_t n, std::uint64_t seed) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    // Unsigned arithmetic wraps at 64 bits, which is well defined, so the same seed gives the same
    // bytes on every platform. Changing either constant changes the text and with it the stored
    // checksum.
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    // The top byte is taken because the low bits of such a generator are poor: with an odd factor
    // and an odd addend the lowest bit merely alternates.
    out.push_back(static_cast<char>(seed >> 56));
  }
  return out;
}

// Texts of several pieces (NKF reads 64 KiB at a time), whose code is decided
// early, late or only by the last bytes; each through a file, which NKF reads
// twice, and through a pipe, which it keeps aside. The checksums are those of
// NKF's output when it held the whole text in memory.
TEST(Nkf, LongTextsFromAFileAndFromAPipe) {
  // One line is 28 bytes, so the text is 224000 bytes, more than three pieces. 65536 leaves 16
  // when divided by 28, and the half-width kana at bytes 15 to 17 of the line is therefore cut
  // after its first byte by the first piece's end. The text is kept in a variable because two
  // cases use it.
  const std::string utf8 = repeated(
      "\xE6\x97\xA5\xE6\x9C\xAC\xEF\xBE\x83\xEF\xBD\xB7\xEF\xBD\xBD\xEF\xBE\x84"
      "\xEF\xBE\x9E \xC2\xA5\xE2\x80\xBE\n",
      8000);
  // Even the shortest text, 120001 bytes, needs a second piece. Strings with zero bytes are built
  // with an explicit length, as a plain literal would end at the first zero. The Shift-JIS literal
  // is split before "abc" because a hex escape takes in every hex digit that follows. A4 A2 after
  // the UTF-8 text is a character in EUC-JP but cannot stand there in UTF-8, so a choice made from
  // the first pieces would be wrong.
  const struct {
    const char* name;
    std::string text;
    const char* sum;
  } cases[] = {
      {"EUC-JP with half-width kana", repeated("\xA4\xCB\xA4\xDB\xA4\xF3\x8E\xB6\x8E\xDE\r\n", 20000),
       "20cbb80978ccf525"},
      {"Shift-JIS with runs of kana",
       repeated("\x82\xA0\xB6\xDE\xCA\xDF\xB3\xDE"
                "abc\r\n",
                20000),
       "9961360bc22a4e45"},
      {"UTF-8", utf8, "f77f16a92692b325"},
      {"UTF-8 but for its last bytes", utf8 + "\xA4\xA2", "f28fcd45f3590475"},
      {"ASCII with a zero byte at the end", repeated("hello world ", 10000) + std::string(1, '\0'),
       "d0af7b0947c26d00"},
      {"ASCII with a JIS escape at the end", repeated("hello world\r\n", 10000) + "\x1B$B$\"\x1B(B",
       "4fa191bd4604460f"},
      {"UTF-16LE after its mark", "\xFF\xFE" + repeated(std::string("\x42\x30\x0A\x00", 4), 40000),
       "d57934ed0ce13625"},
      {"scrambled bytes", scrambled(300000, 7), "57349e17f86e5989"},
  };
  dos::ScratchDirectory dir;
  const std::string path = dir / "in.txt";
  for (const auto& c : cases) {
    // The one file is rewritten for each case, so both runs below must finish before the next
    // turn.
    write_file(path, c.text);
    const RunResult from_file = run_program({kit_program("NKF")}, input_from(path));
    // After sh -c the first argument is $0 and the next $1, so the path and the program reach the
    // shell as values, quoted, and spaces in them do no harm. A pipeline's status is that of its
    // last command, so from_pipe.status is NKF's and not cat's.
    const RunResult from_pipe =
        run_program({"/bin/sh", "-c", "cat \"$0\" | \"$1\"", path, kit_program("NKF")});
    ASSERT_EQ(from_file.status, 0) << c.name << ": " << from_file.err;
    ASSERT_EQ(from_pipe.status, 0) << c.name << ": " << from_pipe.err;
    EXPECT_EQ(checksum(from_file.out), c.sum) << c.name;
    // Both ways of reading must give the very same bytes, hence the one sum for the two.
    EXPECT_EQ(checksum(from_pipe.out), c.sum) << c.name << ", through a pipe";
  }
}

// NKF as nkf users run it: files named on the command line, -g for the code
// it finds, -w for UTF-8 out (half-width kana made full-width, as nkf does),
// -s for Shift-JIS; the same bytes as Debian's nkf where it is there.
TEST(Nkf, FilesAndTheOptionsNkfUsersKnow) {
  dos::ScratchDirectory dir;
  const std::string nihon = "\xE6\x97\xA5\xE6\x9C\xAC\n";  // 日本
  // All but the last hold the same two characters. In the JIS text they are the bytes 46 7C 4B 5C
  // between escapes; with the high bit set these are the C6 FC CB DC of the EUC-JP file. The
  // UTF-16 text is given its length, 8, to keep the zero byte that ends it.
  const struct {
    const char* file;
    std::string text;
    const char* code;
  } files[] = {
      {"u.txt", nihon, "UTF-8"},
      {"e.txt", "\xC6\xFC\xCB\xDC\n", "EUC-JP"},
      {"s.txt", "\x93\xFA\x96\x7B\n", "Shift_JIS"},
      {"j.txt", "\x1B$BF|K\\\x1B(B\n", "ISO-2022-JP"},
      {"w.txt", std::string("\xFF\xFE\xE5\x65\x2C\x67\n\0", 8), "UTF-16"},
      {"a.txt", "plain\n", "ASCII"},
  };
  // Here nkf is optional: without it the fixed expectations still run and only the comparison with
  // nkf is left out.
  const bool have_nkf = exists("/usr/bin/nkf");
  for (const auto& f : files) {
    SCOPED_TRACE(f.file);
    const std::string path = dir / f.file;
    write_file(path, f.text);
    const RunResult guessed = run_program({kit_program("NKF"), "-g", path});
    EXPECT_EQ(guessed.status, 0) << guessed.err;
    // With a single file -g prints the code alone, without the file's name.
    EXPECT_EQ(guessed.out, std::string(f.code) + "\n");
    const RunResult named = run_program({kit_program("NKF"), path});
    const RunResult piped = run_program({kit_program("NKF")}, input_from(path));
    EXPECT_EQ(named.status, 0) << named.err;
    // A file named on the command line and the same file on standard input must convert alike.
    EXPECT_EQ(named.out, piped.out);
    const RunResult utf8 = run_program({kit_program("NKF"), "-w", path});
    EXPECT_EQ(utf8.status, 0) << utf8.err;
    // Every code but ASCII must come back as the same UTF-8 bytes; for w.txt this also means that
    // the byte-order mark is not carried over.
    EXPECT_EQ(utf8.out, std::string(f.code) == "ASCII" ? "plain\n" : nihon);
    if (have_nkf) {
      for (const char* option : {"-g", "-w", "-s"}) {
        EXPECT_EQ(run_program({kit_program("NKF"), option, path}).out,
                  run_program({"/usr/bin/nkf", option, path}).out)
            << option;
      }
    }
  }
  // Several files: each code named after its file; the texts one after another.
  const RunResult two = run_program({kit_program("NKF"), "-g", dir / "u.txt", dir / "e.txt"});
  EXPECT_EQ(two.out, dir / "u.txt" + ": UTF-8\n" + dir / "e.txt" + ": EUC-JP\n");
  // The two files are in different codes, so each must be judged by itself; 93 FA 96 7B twice is
  // the same word in Shift-JIS, the output when no option is given.
  EXPECT_EQ(run_program({kit_program("NKF"), dir / "u.txt", dir / "e.txt"}).out,
            "\x93\xFA\x96\x7B\n\x93\xFA\x96\x7B\n");
  // Half-width kana become full-width in UTF-8 too: ｶﾞ gives ガ.
  write_file(dir / "k.txt", std::string("\xEF\xBD\xB6\xEF\xBE\x9E\n"));
  // Two characters of three bytes each, the kana and its voicing mark, must join into a single
  // one: EF BD B6 EF BE 9E becomes E3 82 AC.
  EXPECT_EQ(run_program({kit_program("NKF"), "-w", dir / "k.txt"}).out, "\xE3\x82\xAC\n");
}

TEST(Nkf, AnUnknownOptionOrAMissingFileIsOneLine) {
  const RunResult option = run_program({kit_program("NKF"), "-x"});
  EXPECT_EQ(option.status, 1);
  // Comparing the whole text also shows that nothing else is written to standard error; a change
  // to the usage line must be made here too.
  EXPECT_EQ(option.err, "usage: NKF [-s | -w | -g] [FILE...] (or NKF <INPUT >OUTPUT)\n");
  EXPECT_EQ(option.out, "");
  const RunResult missing = run_program({kit_program("NKF"), "/nonexistent/x.txt"});
  EXPECT_EQ(missing.status, 1);
  // Only the start of the message is fixed, the program's name and a colon; the rest is printed if
  // the check fails.
  EXPECT_EQ(missing.err.rfind("NKF: ", 0), 0u) << missing.err;
  EXPECT_EQ(missing.out, "");
}

// Running without arguments is no usage error, as NKF then converts its standard input.
TEST(Nkf, EmptyInputGivesEmptyOutput) {
  const RunResult run = run_program({kit_program("NKF")});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace conv_test
