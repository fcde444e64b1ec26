// SPDX-License-Identifier: GPL-3.0-or-later
// FOLMA and FOLMA&TX from end to end: through the real COMMAND, converters and
// creators, on scratch trees, with every command line recorded by a logging
// COMSPEC. A test whose programs have not been built fails and says which.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "src/dos/ascii_case.h"
#include "src/dos/file.h"
#include "src/dos/process_mark.h"
#include "src/dos/scratch_directory.h"
#include "tests/batch/batch_lines.h"
#include "tests/support/process.h"

namespace batch_test {
namespace {

using kit_test::KitRunResult;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsSupersetOf;
using ::testing::Not;

// The tests that look into finished add-ins need both lists; those that only compare command lines
// ask for less and check these later, just before they turn to the add-ins.
const std::vector<std::string> kConverters = {"NKF", "HTOX", "MONOCUT", "PICLODE", "PHOLODE"};
const std::vector<std::string> kCreators = {"DOCPAK",       "RAILPAK",      "PICPAK",      "BASE.DAT",
                                            "DOCTT040.DAT", "RAILT030.DAT", "PICTT030.DAT"};

std::vector<std::string> all_programs() {
  std::vector<std::string> names = kConverters;
  names.insert(names.end(), kCreators.begin(), kCreators.end());
  return names;
}

// The read lines of the run, in order.
std::vector<std::string> read_lines(const KitRunResult& run) {
  // The marker is six characters long, so the name starts at `at + 6`. The search goes on from the
  // newline that ends the name, not from behind it, because that newline also opens the next
  // marker: in "\nread A\nread B\n" the first name ends at 7, and the second marker is found at 7.
  // Stepping over it would lose every second one of adjacent read lines.
  std::vector<std::string> reads;
  std::size_t at = 0;
  while ((at = run.err.find("\nread ", at)) != std::string::npos) {
    const std::size_t start = at + 6;
    at = run.err.find('\n', start);
    reads.push_back(run.err.substr(start, at - start));
  }
  return reads;
}

// Gives the bytes of a file under samples/ in the source tree, so that the converters get real
// pictures under whatever name a test needs, such as sunset.gif stored as PHOTO.GIF.
std::string sample(const char* name) {
  std::string contents, error;
  dos::read_file(std::string(KIT_SOURCE_DIR) + "/samples/" + name, &contents, &error);
  return contents;
}

TEST(FolmaEndToEnd, WithoutArgumentsBannerAndUsage) {
  // The comma inside the braces splits the list into two macro arguments; REQUIRE_TREE takes them
  // as variadic and puts them together again.
  REQUIRE_TREE(tree, {"FOLMA", "FOLMA&TX"});
  for (const char* program : {"FOLMA", "FOLMA&TX"}) {
    const KitRunResult run = tree.run(program, {});
    EXPECT_EQ(run.status, 1);
    // The whole error output is compared, so nothing may be printed beside the banner and the
    // usage line, which names the program by the path it was started with. Both builders share the
    // text. Status 1 is kept apart from the 2 that the tests below expect of a run with a failure.
    EXPECT_EQ(run.err, "\nMulti Add-In creator for VESKAN\nusage: " + tree.program(program) + " filename\n");
    EXPECT_TRUE(run.logged.empty());
  }
}

// One document of every kind in one folder, walked by one descent in byte order.
TEST(FolmaEndToEnd, EveryRecipeRunsItsCommandLinesInOrder) {
  REQUIRE_TREE(tree, {"FOLMA", "COMMAND"});
  ASSERT_TRUE(tree.add_file("LETTER.TXT", "Six characters.\r\n"));
  ASSERT_TRUE(tree.add_file("LETTERS1.TXT", "Eight characters.\r\n"));
  ASSERT_TRUE(tree.add_file("TIMETBL8.TBL", ";Line\r\nA:Rapid\r\n#Weekdays\r\n6:05 20A\r\n"));
  ASSERT_TRUE(tree.add_file("PAGE.HTM", "<html><body><p>Hello</p></body></html>\r\n"));
  ASSERT_TRUE(tree.add_file("PIC.BMP", sample("logo.bmp")));
  ASSERT_TRUE(tree.add_file("SUNSET.GIF", sample("sunset.gif")));
  ASSERT_TRUE(tree.add_file("HARBOUR.JPG", sample("harbour.jpg")));
  ASSERT_TRUE(tree.add_file("NOTES.XYZ", "Unknown extension.\r\n"));
  ASSERT_TRUE(tree.add_file("OLD00.ADI", "an add-in"));
  ASSERT_TRUE(tree.add_file("MEMO.T", "One-character extension.\r\n"));
  ASSERT_TRUE(tree.add_file("X.A", "One-character extension A.\r\n"));
  ASSERT_TRUE(tree.add_file("NOTE.", "Lone dot.\r\n"));

  const KitRunResult run = tree.run("FOLMA", {tree.docs()});
  EXPECT_EQ(run.status, 0);
  EXPECT_THAT(read_lines(run),
              ElementsAreArray(fill(
                  {"{D}HARBOUR.JPG", "{D}LETTER.TXT", "{D}LETTERS1.TXT", "{D}MEMO.T", "{D}NOTE.",
                   "{D}NOTES.XYZ", "{D}PAGE.HTM", "{D}PIC.BMP", "{D}SUNSET.GIF", "{D}TIMETBL8.TBL", "{D}X.A"},
                  tree)));
  EXPECT_THAT(builder_lines(run, kit_piece(tree)),
              ElementsAreArray(fill(
                  {
                      "{P}FOLMA " + dos::ascii_upper(tree.docs()) + "\\*.*",
                      "{P}PHOLODE {D}HARBOUR.JPG >NUL",
                      "REN {D}HARBOUR.BMP HARBOU.BMP >NUL",
                      "{P}MONOCUT {D}HARBOU.BMP /O {D}HARBOU.MON /H",
                      "{P}PICPAK {D}HARBOU.MON >NUL",
                      "DEL {D}HARBOU.BMP >NUL",
                      "DEL {D}HARBOU.MON >NUL",
                      // LETTER.TXT and LETTERS1.TXT share their short name.
                      "COPY {D}LETTER.TXT {D}LETT~1.TXT >NUL",
                      "{P}DOCPAK {D}LETT~1.TXT >NUL",
                      "DEL {D}LETT~1.TXT >NUL",
                      "COPY {D}LETTERS1.TXT {D}LETT~2.TXT >NUL",
                      "{P}DOCPAK {D}LETT~2.TXT >NUL",
                      "DEL {D}LETT~2.TXT >NUL",
                      "{P}NKF <{D}MEMO.T >{D}MEMO.TMP",
                      "{P}DOCPAK /0 {D}MEMO.TMP >NUL",
                      "DEL {D}MEMO.TMP >NUL",
                      "{P}NKF <{D}NOTE. >{D}NOTE.TMP",
                      "{P}DOCPAK /0 {D}NOTE.TMP >NUL",
                      "DEL {D}NOTE.TMP >NUL",
                      "{P}NKF <{D}NOTES.XYZ >{D}NOTES.TMP",
                      "{P}DOCPAK /0 {D}NOTES.TMP >NUL",
                      "DEL {D}NOTES.TMP >NUL",
                      "{P}NKF <{D}PAGE.HTM >{D}HTM.TMP",
                      "{P}HTOX /C48 {D}HTM.TMP >{D}PAGE.TMP",
                      "{P}DOCPAK /8 {D}PAGE.TMP >NUL",
                      "DEL {D}HTM.TMP >NUL",
                      "DEL {D}PAGE.TMP >NUL",
                      "{P}MONOCUT {D}PIC.BMP /O {D}PIC.MON",
                      "{P}PICPAK {D}PIC.MON >NUL",
                      "DEL {D}PIC.MON >NUL",
                      "{P}PICLODE {D}SUNSET.GIF >NUL",
                      "REN {D}SUNSET.BMP SUNSET.MON >NUL",
                      "{P}MONOCUT /150 {D}SUNSET.MON /O",
                      "{P}PICPAK {D}SUNSET.MON >NUL",
                      "DEL {D}SUNSET.MON >NUL",
                      "{P}RAILPAK {D}TIMETBL8.TBL >NUL",
                      "{P}NKF <{D}X.A >{D}X.TMP",
                      "{P}DOCPAK /0 {D}X.TMP >NUL",
                      "DEL {D}X.TMP >NUL",
                  },
                  tree)));

  if (const std::string missing = tree.missing_programs(all_programs()); !missing.empty()) {
    FAIL() << "add-ins not checked: " << missing;
  }
  const std::vector<std::string> after = tree.list();
  EXPECT_THAT(after, IsSupersetOf({"HARBOU0.adi", "LETT~100.adi", "LETT~200.adi", "MEMO00.adi", "NOTE00.adi",
                                   "NOTES00.adi", "PAGE00.adi", "PIC0.adi", "SUNSET0.adi", "TIMETBL8.adi",
                                   "X00.adi"}));
  for (const char* gone : {"HARBOU.BMP", "HARBOU.MON", "HARBOUR.BMP", "LETT~1.TXT", "PIC.MON", "SUNSET.BMP",
                           "SUNSET.MON", "PAGE.TMP", "NOTES.TMP", "X.TMP"}) {
    EXPECT_THAT(after, Not(::testing::Contains(gone)));
  }
  EXPECT_FALSE(std::filesystem::exists(tree.root() + "/HTM.TMP"));
}

// Sorting goes by the names as they stand on disk, not by the upper-cased ones that are printed:
// B.TXT (0x42), SUB (0x53), a.txt (0x61). Sorted after upper-casing, A.TXT would come first. A
// subfolder is walked to its end at its place in the order, so both files below SUB are read
// before a.txt.
TEST(FolmaEndToEnd, DescentWalksTwoLevelsInByteOrder) {
  REQUIRE_TREE(tree, {"FOLMA", "COMMAND"});
  ASSERT_TRUE(tree.add_file("B.TXT", "b"));
  ASSERT_TRUE(tree.add_file("a.txt", "a"));
  ASSERT_TRUE(tree.add_directory("SUB"));
  ASSERT_TRUE(tree.add_file("SUB/C.TXT", "c"));
  ASSERT_TRUE(tree.add_directory("SUB/DEEP"));
  ASSERT_TRUE(tree.add_file("SUB/DEEP/D.TXT", "d"));

  const KitRunResult run = tree.run("FOLMA", {tree.docs()});
  EXPECT_THAT(read_lines(run),
              ElementsAreArray(fill({"{D}B.TXT", "{D}SUB\\C.TXT", "{D}SUB\\DEEP\\D.TXT", "{D}A.TXT"}, tree)));
  // Every folder is walked by a FOLMA process of its own, started through a command line. The
  // DOCPAK lines inside SUB and DEEP are kept by builder_lines because their parent is such a
  // descent line.
  EXPECT_THAT(builder_lines(run, kit_piece(tree)),
              ElementsAreArray(
                  fill({"{P}FOLMA " + dos::ascii_upper(tree.docs()) + "\\*.*", "{P}DOCPAK {D}B.TXT >NUL",
                        "{P}FOLMA {D}SUB\\*.*", "{P}DOCPAK {D}SUB\\C.TXT >NUL", "{P}FOLMA {D}SUB\\DEEP\\*.*",
                        "{P}DOCPAK {D}SUB\\DEEP\\D.TXT >NUL", "{P}DOCPAK {D}A.TXT >NUL"},
                       tree)));
}

// FOLMA_TALLY and FOLMA_WALK left in the user's environment (from a run's
// descent level, or set by hand) leave the first level the first: it walks
// what it was given, sums up the whole walk, and writes no counts anywhere.
TEST(FolmaEndToEnd, LeftoverDescentVariablesMakeNoDescentLevel) {
  const std::string mark = dos::process_mark();
  ASSERT_FALSE(mark.empty());
  const std::size_t colon = mark.find(':');
  const std::string reused_id =
      mark.substr(0, colon + 1) + std::to_string(std::stoull(mark.substr(colon + 1)) + 1);
  for (const std::string& leftover :
       std::vector<std::string>{"{T}", reused_id + " {T}", "garbage {T}", "{T} {T}"}) {
    SCOPED_TRACE(leftover);
    REQUIRE_TREE(tree, {"FOLMA", "COMMAND", "DOCPAK", "BASE.DAT", "DOCTT040.DAT"});
    ASSERT_TRUE(tree.add_file("A.TXT", "a\r\n"));
    ASSERT_TRUE(tree.add_directory("SUB"));
    ASSERT_TRUE(tree.add_file("SUB/B.TXT", "b\r\n"));
    const std::string tally_file = tree.root() + "/tally";
    std::string tally = leftover;
    for (std::size_t at; (at = tally.find("{T}")) != std::string::npos;) tally.replace(at, 3, tally_file);

    const KitRunResult run =
        tree.run("FOLMA", {tree.docs()}, "", {"FOLMA_TALLY=" + tally, "FOLMA_WALK=" + tree.docs() + "/SUB"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(read_lines(run),
                ElementsAreArray(fill(std::vector<std::string>{"{D}A.TXT", "{D}SUB\\B.TXT"}, tree)));
    EXPECT_THAT(run.err, HasSubstr("\n2 documents read, 2 add-ins made, 0 skipped, 0 failed\n"));
    EXPECT_FALSE(std::filesystem::exists(tally_file));
  }
}

// Folders and files by what they are on disk: an empty folder is walked and
// gives nothing, a file without extension is a document, a folder whose name
// holds a dot is walked.
TEST(FolmaEndToEnd, EmptyDirectoryFileWithoutExtensionAndDirectoryWithDot) {
  REQUIRE_TREE(tree, {"FOLMA", "COMMAND"});
  ASSERT_TRUE(tree.add_directory("EMPTY"));
  ASSERT_TRUE(tree.add_file("README", "no extension\n"));
  ASSERT_TRUE(tree.add_directory("Trip.2024"));
  ASSERT_TRUE(tree.add_file("Trip.2024/INSIDE.TXT", "walked into\r\n"));

  const KitRunResult run = tree.run("FOLMA", {tree.docs()});
  // The vector type is spelt out because two bare string literals in braces would also fit
  // std::string's constructor from a pair of iterators, which leaves the call to fill ambiguous
  // between its two overloads.
  EXPECT_THAT(read_lines(run), ElementsAreArray(fill(
                                   std::vector<std::string>{"{D}README", "{D}TRIP.2024\\INSIDE.TXT"}, tree)));
  // EMPTY has a descent line but no read line above, which tells a folder that was walked and
  // found empty from one that was passed over. README takes the recipe for unknown extensions, its
  // temporary being the whole name with .TMP added.
  EXPECT_THAT(builder_lines(run, kit_piece(tree)),
              ElementsAreArray(fill(
                  {
                      "{P}FOLMA " + dos::ascii_upper(tree.docs()) + "\\*.*",
                      "{P}FOLMA {D}EMPTY\\*.*",
                      "{P}NKF <{D}README >{D}README.TMP",
                      "{P}DOCPAK /0 {D}README.TMP >NUL",
                      "DEL {D}README.TMP >NUL",
                      "{P}FOLMA {D}TRIP.2024\\*.*",
                      "{P}DOCPAK {D}TRIP.2024\\INSIDE.TXT >NUL",
                  },
                  tree)));
}

// "." and a folder given with a trailing separator are walked.
TEST(FolmaEndToEnd, CurrentFolderAndTrailingSeparatorAreWalked) {
  REQUIRE_TREE(tree, {"FOLMA", "COMMAND"});
  ASSERT_TRUE(tree.add_file("A.TXT", "a\r\n"));
  // The separator already in the argument is kept and a backslash is still added, so docs/ is read
  // as DOCS/\A.TXT. Contains is used rather than an exact list because the second walk can also
  // meet the add-in that the first one left in the folder.
  for (const char* argument : {"docs/", "./docs/"}) {
    SCOPED_TRACE(argument);
    const KitRunResult run = tree.run("FOLMA", {argument});
    EXPECT_THAT(read_lines(run), ::testing::Contains(dos::ascii_upper(argument) + "\\A.TXT"));
  }
  // The third argument is the directory the program starts in, so "." stands for the documents
  // folder here.
  const KitRunResult here = tree.run("FOLMA", {"."}, tree.docs());
  EXPECT_THAT(read_lines(here), ::testing::Contains(".\\A.TXT"));
}

// A folder or file that is not there fails with one line and status 2,
// however it is spelt: a trailing separator, a dot, a link that leads nowhere.
TEST(FolmaEndToEnd, MissingNamesFailWithOneLine) {
  REQUIRE_TREE(tree, {"FOLMA", "COMMAND"});
  std::filesystem::create_symlink("nowhere", tree.docs() + "/DANGLING");
  for (const std::string& argument :
       {std::string("nosuch/"), std::string("nosuch"), std::string("docs/nosuch/"),
        std::string("./docs/nosuch.txt"), tree.docs() + "/nosuch/", std::string("docs/DANGLING")}) {
    SCOPED_TRACE(argument);
    const KitRunResult run = tree.run("FOLMA", {argument});
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.err, HasSubstr("\nfailed: " + argument + ": no such file or folder\n"));
    EXPECT_THAT(run.err, HasSubstr("0 documents read, 0 add-ins made, 0 skipped, 1 failed\n"));
    EXPECT_TRUE(builder_lines(run, kit_piece(tree)).empty());
  }
}

// A document that becomes a named pipe after the folder was listed (here while
// the document before it is converted, by an NKF that swaps it) is refused
// with one line when it is read, and the run goes on and ends.
TEST(FolmaEndToEnd, ANamedPipeSwappedInForADocumentFailsWithOneLine) {
  REQUIRE_TREE(tree, {"FOLMA", "COMMAND", "DOCPAK", "BASE.DAT", "DOCTT040.DAT"});
  ASSERT_TRUE(tree.scratch().add_file(
      "swapping-nkf", "#!/bin/sh\nrm -f \"$SWAPPED\" && mkfifo \"$SWAPPED\"\nexec cat\n", 0755));
  ASSERT_TRUE(tree.replace_program("NKF", tree.root() + "/swapping-nkf"));
  ASSERT_TRUE(tree.add_file("A.TXT", "\xE6\x97\xA5\xE6\x9C\xAC memo\n"));  // UTF-8: through NKF
  ASSERT_TRUE(tree.add_file("B.TXT", "\x93\xFA\x96\x7B memo\r\n"));
  ASSERT_TRUE(tree.add_file("C.TXT", "\x93\xFA\x96\x7B memo\r\n"));

  const KitRunResult run = tree.run("FOLMA", {tree.docs()}, "", {"SWAPPED=" + tree.docs() + "/B.TXT"});
  EXPECT_EQ(run.status, 2) << run.err;
  EXPECT_THAT(run.err, HasSubstr(fill("\nread {D}B.TXT\nfailed: B.TXT: not a regular file\n", tree)));
  EXPECT_THAT(run.err, HasSubstr("3 documents read, 2 add-ins made, 0 skipped, 1 failed\n"));
  EXPECT_THAT(tree.list(), IsSupersetOf({"A00.adi", "C00.adi"}));
  EXPECT_TRUE(std::filesystem::is_fifo(tree.docs() + "/B.TXT"));
}

// Content is identified before a recipe is chosen: what is no document, and
// what its extension does not describe, is skipped with one line each; text in
// another code than Shift-JIS reaches DOCPAK through NKF; a picture that its
// converter refuses ends its recipe at once, and the run ends non-zero.
TEST(FolmaEndToEnd, ContentDecidesAndFailuresAreTold) {
  REQUIRE_TREE(tree, all_programs());
  const std::string utf8 = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E memo\n";  // 日本語
  const std::string sjis = "\x93\xFA\x96\x7B\x8C\xEA memo\n";
  ASSERT_TRUE(tree.add_file("UTF8.TXT", utf8));
  ASSERT_TRUE(tree.add_file("SJIS.TXT", sjis));
  ASSERT_TRUE(tree.add_file("Clip.mp4", std::string("\0\0\0\x18"
                                                    "ftypmp42\0\0\0\0mp42isom",
                                                    24)));
  ASSERT_TRUE(
      tree.add_file("NOTES.TXT", std::string("\x1f\x8b\x08\0\0\0\0\0\0\x03\x03\0\0\0\0\0\0\0\0\0", 20)));
  ASSERT_TRUE(tree.add_file("Fake.jpg", "just some words\n"));
  ASSERT_TRUE(
      tree.add_file("BROKEN.JPG", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 20)));

  const KitRunResult run = tree.run("FOLMA", {tree.docs()});
  EXPECT_EQ(run.status, 2) << run.err;
  EXPECT_THAT(run.err, HasSubstr("\nskipped: Clip.mp4: video (MP4), not a document\n"));
  EXPECT_THAT(run.err, HasSubstr("\nskipped: NOTES.TXT: archive (GZIP), not a document\n"));
  EXPECT_THAT(run.err, HasSubstr("\nskipped: Fake.jpg: text, not a JPEG picture\n"));
  EXPECT_THAT(run.err, HasSubstr("\nfailed: BROKEN.JPG: PHOLODE ended with status"));
  EXPECT_THAT(run.err, HasSubstr("6 documents read, 2 add-ins made, 3 skipped (1 archive, 1 not "
                                 "what its extension says, 1 video), 1 failed\n"));
  EXPECT_THAT(builder_lines(run, kit_piece(tree)),
              ::testing::IsSupersetOf(fill(
                  std::vector<std::string>{"{P}NKF <{D}UTF8.TXT >{D}UTF8.TX1", "{P}DOCPAK {D}UTF8.TX1 >NUL",
                                           "DEL {D}UTF8.TX1 >NUL", "{P}DOCPAK {D}SJIS.TXT >NUL"},
                  tree)));
  for (const char* addin : {"UTF800.adi", "SJIS00.adi"}) {
    std::string bytes;
    ASSERT_TRUE(tree.read(addin, &bytes)) << addin;
    EXPECT_NE(bytes.find(sjis), std::string::npos) << addin << ": the text is not in Shift-JIS";
  }
  EXPECT_THAT(tree.list(), ElementsAreArray({"BROKEN.JPG", "Clip.mp4", "Fake.jpg", "NOTES.TXT", "SJIS.TXT",
                                             "SJIS00.adi", "UTF8.TXT", "UTF800.adi"}));
}

// Documents of one folder whose short names agree each get add-ins of their
// own; a short name never cuts a UTF-8 character; a document alone in its
// short name keeps it.
TEST(FolmaEndToEnd, NoAddInReplacesAnother) {
  REQUIRE_TREE(tree, all_programs());
  // The first six characters of all five names are IMG_00, so each gets a number instead: IMG_0001
  // becomes IMG_~1, and its picture add-in IMG_~10.adi. The last digit belongs to the add-in, the
  // one before it to the document.
  for (int n = 1; n <= 5; ++n) {
    ASSERT_TRUE(tree.add_file("IMG_000" + std::to_string(n) + ".JPG", sample("harbour.jpg")));
  }
  ASSERT_TRUE(tree.add_file("notes-monday.txt", "Monday\r\n"));
  ASSERT_TRUE(tree.add_file("notes-tuesday.txt", "Tuesday\r\n"));
  // Each of these characters takes three bytes in UTF-8, so a short name of six bytes holds
  // exactly the first two, and the add-in is called by them and 00.
  ASSERT_TRUE(tree.add_file("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\xA1\xE3\x83\xA2.txt",
                            "memo\r\n"));  // 日本語のメモ.txt
  ASSERT_TRUE(tree.add_file("shopping.txt", "milk\r\n"));

  const KitRunResult run = tree.run("FOLMA", {tree.docs()});
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<std::string> addins;
  for (const std::string& name : tree.list()) {
    // The size is tested first because size() - 4 would wrap round for a shorter name and compare
    // would throw. The comparison minds case, so only add-ins with the lower-case .adi that the
    // creators write are counted.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".adi") == 0) addins.push_back(name);
  }
  // The literal with the Japanese name is split before 00, since both zeros are hexadecimal digits
  // and would otherwise be taken into the \xAC escape.
  EXPECT_THAT(addins, ElementsAreArray({"IMG_~10.adi", "IMG_~20.adi", "IMG_~30.adi", "IMG_~40.adi",
                                        "IMG_~50.adi", "NOTE~100.adi", "NOTE~200.adi", "SHOPPI00.adi",
                                        "\xE6\x97\xA5\xE6\x9C\xAC"
                                        "00.adi"}));
  std::string monday, tuesday;
  ASSERT_TRUE(tree.read("NOTE~100.adi", &monday));
  ASSERT_TRUE(tree.read("NOTE~200.adi", &tuesday));
  // Numbers are given in the order of the names, notes-monday before notes-tuesday, so the
  // contents show that each number went to the right document.
  EXPECT_NE(monday.find("Monday"), std::string::npos);
  EXPECT_NE(tuesday.find("Tuesday"), std::string::npos);
}

// The batch builders upper-case names, so names of one folder that differ only
// in case share their short name: each is numbered, and each add-in holds its
// own document. A name that is none of them cannot say which it means.
TEST(FolmaEndToEnd, NamesThatDifferOnlyInCaseEachGiveTheirOwnAddIns) {
  REQUIRE_TREE(tree, all_programs());
  // Five characters would fit a short name uncut, but NOTES.txt and notes.txt both give NOTES, so
  // both are numbered. Upper case sorts first in byte order, which makes NOTES.txt number 1 and
  // notes.txt number 2. The test needs a file system that tells the two names apart.
  ASSERT_TRUE(tree.add_file("NOTES.txt", "upper notes\r\n"));
  ASSERT_TRUE(tree.add_file("notes.txt", "lower notes\r\n"));
  ASSERT_TRUE(tree.add_file("Photo.jpg", sample("harbour.jpg")));
  ASSERT_TRUE(tree.add_file("photo.JPG", sample("harbour.jpg")));

  const KitRunResult walk = tree.run("FOLMA", {tree.docs()});
  EXPECT_EQ(walk.status, 0) << walk.err;
  std::vector<std::string> addins;
  for (const std::string& name : tree.list()) {
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".adi") == 0) addins.push_back(name);
  }
  EXPECT_THAT(addins, ElementsAreArray({"NOTE~100.adi", "NOTE~200.adi", "PHOT~10.adi", "PHOT~20.adi"}));
  for (const auto& [addin, text] : {std::pair<std::string, std::string>{"NOTE~100.adi", "upper notes"},
                                    {"NOTE~200.adi", "lower notes"}}) {
    std::string bytes;
    ASSERT_TRUE(tree.read(addin, &bytes)) << walk.err;
    EXPECT_NE(bytes.find(text), std::string::npos) << addin;
  }

  // Without this removal the add-in of the first run would satisfy the read below, even if the
  // second run made nothing.
  ASSERT_TRUE(std::filesystem::remove(tree.root() + "/docs/NOTE~200.adi"));
  // Notes.TXT matches neither file exactly and could mean either, so it fails, while notes.txt is
  // an exact match. The failure must not stop the second argument. Its number stays 2 although it
  // is now named on its own, because the folder still holds NOTES.txt.
  const KitRunResult named = tree.run("FOLMA", {tree.docs() + "/Notes.TXT", tree.docs() + "/notes.txt"});
  EXPECT_NE(named.status, 0);
  EXPECT_THAT(named.err, HasSubstr("\nfailed: Notes.TXT: names NOTES.txt and notes.txt, which differ only "
                                   "in case; give it as it is spelt\n"));
  std::string lower;
  ASSERT_TRUE(tree.read("NOTE~200.adi", &lower)) << named.err;
  EXPECT_NE(lower.find("lower notes"), std::string::npos);
}

// The title an add-in carries: the title line of its answer file, as the
// add-in holds it.
std::string addin_title(const std::string& addin) {
  // An add-in too short to reach the title at offset 18 gives an empty title, which also keeps the
  // two indexed reads below and substr within the string.
  if (addin.size() < 18) return "";
  // The length is a 16-bit number with its low byte first: bytes 0x20 and 0x01 give 0x20 | 0x100,
  // or 288. The casts to unsigned char matter where char is signed, since a byte of 0x80 or more
  // would otherwise turn into a huge length. A length beyond the end is cut by substr.
  const std::size_t length = static_cast<unsigned char>(addin[10]) |
                             static_cast<std::size_t>(static_cast<unsigned char>(addin[11])) << 8;
  return addin.substr(18, length);
}

// Titles the organiser can show: a document's own name as the user spells it,
// in Shift-JIS, at most 128 bytes with the suffix, a deep path cut from the
// front at a separator.
TEST(FolmaEndToEnd, TitlesAreTheDocumentsNameInShiftJis) {
  REQUIRE_TREE(tree, all_programs());
  std::string deep = "trips";
  for (int level = 0; level < 12; ++level) deep = "folder-number-" + std::to_string(level) + "/" + deep;
  for (std::size_t at = deep.find('/'); at != std::string::npos; at = deep.find('/', at + 1)) {
    ASSERT_TRUE(tree.add_directory(deep.substr(0, at)));
  }
  ASSERT_TRUE(tree.add_directory(deep));
  ASSERT_TRUE(tree.add_file(deep + "/itinerary.txt", "\x93\xFA\x96\x7B\r\n"));  // Shift-JIS
  const std::string japanese =                                                  // 日本語のメモ
      "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\xA1\xE3\x83\xA2";
  ASSERT_TRUE(tree.add_file(japanese + ".txt", "\xE3\x83\xA1\xE3\x83\xA2\n"));  // UTF-8

  const KitRunResult run = tree.run("FOLMA", {tree.docs()});
  EXPECT_EQ(run.status, 0) << run.err;
  std::string itinerary, memo;
  ASSERT_TRUE(tree.read(deep + "/ITINER00.adi", &itinerary)) << run.err;
  ASSERT_TRUE(
      tree.read("\xE6\x97\xA5\xE6\x9C\xAC"
                "00.adi",
                &memo))
      << run.err;
  const std::string long_title = addin_title(itinerary);
  EXPECT_LE(long_title.size(), 128u);
  EXPECT_EQ(long_title.substr(0, 2), "\x81\x63");  // …
  EXPECT_THAT(long_title, ::testing::EndsWith("\\trips\\itinerary.txt -00"));
  EXPECT_THAT(addin_title(memo),
              ::testing::EndsWith("\\docs\\\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x81\x83\x82.txt -00"));
}

// The batch builders upper-case paths, and lookups take an exact match first:
// a folder KIT beside the kit's kit, or DOCS beside docs, must still not be
// where they lead, whether docs is named as a folder, through a document in it
// or through a pattern (the add-in and the temporaries are made beside the
// document under names the argument does not spell).
TEST(FolmaEndToEnd, LookAlikeFoldersNeverTakeThePlaceOfWhatWasNamed) {
  REQUIRE_TREE(tree, {"FOLMA", "COMMAND", "NKF", "DOCPAK", "BASE.DAT", "DOCTT040.DAT"});
  const std::string marker = tree.root() + "/impostor-ran";
  ASSERT_TRUE(std::filesystem::create_directory(tree.root() + "/KIT"));
  // The look-alikes are working scripts that leave a marker file when they run, so a wrong lookup
  // is noticed even if the run ends well otherwise. They have to be executable, or a lookup that
  // chose them would merely fail to start them.
  for (const char* program : {"DOCPAK", "FOLMA"}) {
    std::string error;
    const std::string path = tree.root() + "/KIT/" + program;
    ASSERT_TRUE(dos::write_file(path, "#!/bin/sh\ntouch '" + marker + "'\n", &error)) << error;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  }
  // create_directory returns false when the folder exists already, so on a file system that
  // ignores case the test stops here rather than going on with docs and DOCS as one folder.
  ASSERT_TRUE(std::filesystem::create_directory(tree.root() + "/DOCS"));
  {
    std::string error;
    ASSERT_TRUE(dos::write_file(tree.root() + "/DOCS/OTHER.TXT", "not named\r\n", &error));
  }
  // UTF-8, so that its recipe makes a temporary beside it too.
  ASSERT_TRUE(tree.add_file("memo.txt", "named \xE6\x97\xA5\xE6\x9C\xAC\r\n"));

  // The second member is how the read line spells the document: a folder or a pattern joins the
  // name with a backslash, while a document named directly keeps the slash of its argument.
  const struct {
    std::string argument;
    std::string read;
  } cases[] = {
      {"docs", "DOCS\\MEMO.TXT"},
      {"docs/memo.txt", "DOCS/MEMO.TXT"},
      {"docs\\*.*", "DOCS\\MEMO.TXT"},
      {tree.docs() + "/memo.txt", dos::ascii_upper(tree.docs()) + "/MEMO.TXT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    const KitRunResult run = tree.run("FOLMA", {c.argument});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(std::filesystem::exists(marker)) << "a program of the look-alike KIT ran";
    // Exactly one document may be read. OTHER.TXT in the list would mean that the walk had gone
    // into DOCS.
    EXPECT_THAT(read_lines(run), ElementsAreArray({c.read}));
    EXPECT_THAT(tree.list(), ElementsAreArray({"MEMO00.adi", "memo.txt"})) << run.err;
    std::vector<std::string> look_alike;
    for (const auto& entry : std::filesystem::directory_iterator(tree.root() + "/DOCS")) {
      look_alike.push_back(entry.path().filename());
    }
    // An add-in or temporary written to the upper-cased path would turn up in this folder, so it
    // must still hold its single file.
    EXPECT_THAT(look_alike, ElementsAreArray({"OTHER.TXT"}));
    std::string addin;
    ASSERT_TRUE(tree.read("MEMO00.adi", &addin)) << run.err;
    EXPECT_NE(addin.find("named"), std::string::npos);
    // The next case has to make its own add-in. One left here would also be read as a second
    // document by the cases that walk the folder, and the exact list of read lines would not
    // match.
    std::filesystem::remove(tree.docs() + "/MEMO00.adi");
  }
}

TEST(FolmaEndToEnd, NamesWithBlanksAndSignsAreOneNameEach) {
  REQUIRE_TREE(tree, {"FOLMA", "COMMAND"});
  for (const char* name : {"my notes.txt", "a&b.txt", "x>y.txt", "semi;colon.txt"}) {
    ASSERT_TRUE(tree.add_file(name, std::string("text of ") + name + "\r\n"));
  }
  const KitRunResult run = tree.run("FOLMA", {tree.docs()});
  EXPECT_THAT(builder_lines(run, kit_piece(tree)),
              ElementsAreArray(fill(
                  {
                      "{P}FOLMA " + dos::ascii_upper(tree.docs()) + "\\*.*",
                      "{P}DOCPAK {D}A&B.TXT >NUL",
                      "COPY \"{D}MY NOTES.TXT\" \"{D}MY NOT.TXT\" >NUL",
                      "{P}DOCPAK \"{D}MY NOT.TXT\" >NUL",
                      "DEL \"{D}MY NOT.TXT\" >NUL",
                      "COPY {D}SEMI;COLON.TXT {D}SEMI;C.TXT >NUL",
                      "{P}DOCPAK {D}SEMI;C.TXT >NUL",
                      "DEL {D}SEMI;C.TXT >NUL",
                      "{P}DOCPAK \"{D}X>Y.TXT\" >NUL",
                  },
                  tree)));

  if (const std::string missing = tree.missing_programs({"DOCPAK", "BASE.DAT", "DOCTT040.DAT"});
      !missing.empty()) {
    FAIL() << "add-ins not checked: " << missing;
  }
  EXPECT_EQ(tree.list(), (std::vector<std::string>{"A&B00.adi", "MY NOT00.adi", "SEMI;C00.adi", "X>Y00.adi",
                                                   "a&b.txt", "my notes.txt", "semi;colon.txt", "x>y.txt"}));
}

// A file of the user's under a recipe's usual temporary name survives byte for
// byte, and the add-ins are still made.
TEST(FolmaEndToEnd, TemporaryNamesNeverTakeTheUsersFiles) {
  REQUIRE_TREE(tree, {"FOLMA", "COMMAND"});
  const std::pair<const char*, std::string> users[] = {
      {"LETTER.TXT", "the user's own LETTER.TXT\r\n"},
      {"PHOTO.BMP", "BM not the GIF's bitmap"},
      {"SNAP.BMP", "BM not the JPEG's bitmap"},
      {"memo.tmp", std::string("user's \0\x1a memo", 15)},
      {"MEMO.MON", "BM user's monochrome"},
      {"HTM.TMP", "the user's HTM.TMP beside the page"},
  };
  for (const auto& [name, contents] : users) ASSERT_TRUE(tree.add_file(name, contents));
  ASSERT_TRUE(tree.add_file("LETTERS1.TXT", "Long-named letter.\r\n"));
  ASSERT_TRUE(tree.add_file("PHOTO.GIF", sample("sunset.gif")));
  ASSERT_TRUE(tree.add_file("SNAP.JPG", sample("harbour.jpg")));
  ASSERT_TRUE(tree.add_file("MEMO.XYZ", "Unknown extension.\r\n"));
  ASSERT_TRUE(tree.add_file("MEMO.BMP", sample("logo.bmp")));
  ASSERT_TRUE(tree.add_file("PAGE.HTM", "<p>Page</p>\r\n"));
  const std::string html_tmp = "the user's HTM.TMP in the current directory";
  {
    std::string error;
    ASSERT_TRUE(dos::write_file(tree.root() + "/HTM.TMP", html_tmp, &error)) << error;
  }

  const KitRunResult run =
      tree.run("FOLMA", {tree.docs() + "/LETTERS1.TXT", tree.docs() + "/PHOTO.GIF", tree.docs() + "/SNAP.JPG",
                         tree.docs() + "/MEMO.XYZ", tree.docs() + "/MEMO.BMP", tree.docs() + "/PAGE.HTM"});
  EXPECT_THAT(builder_lines(run, kit_piece(tree)), ElementsAreArray(fill(
                                                       {
                                                           // The user's LETTER.TXT shares the short name.
                                                           "COPY {G}LETTERS1.TXT {G}LETT~2.TXT >NUL",
                                                           "{P}DOCPAK {G}LETT~2.TXT >NUL",
                                                           "DEL {G}LETT~2.TXT >NUL",
                                                           "COPY {G}PHOTO.GIF {G}PHOTO~1.GIF >NUL",
                                                           "{P}PICLODE {G}PHOTO~1.GIF >NUL",
                                                           "REN {G}PHOTO~1.BMP PHOTO.MON >NUL",
                                                           "{P}MONOCUT /150 {G}PHOTO.MON /O",
                                                           "{P}PICPAK {G}PHOTO.MON >NUL",
                                                           "DEL {G}PHOTO.MON >NUL",
                                                           "DEL {G}PHOTO~1.GIF >NUL",
                                                           "COPY {G}SNAP.JPG {G}SNAP~1.JPG >NUL",
                                                           "{P}PHOLODE {G}SNAP~1.JPG >NUL",
                                                           "REN {G}SNAP~1.BMP SNAP.BM1 >NUL",
                                                           "{P}MONOCUT {G}SNAP.BM1 /O {G}SNAP.MON /H",
                                                           "{P}PICPAK {G}SNAP.MON >NUL",
                                                           "DEL {G}SNAP.BM1 >NUL",
                                                           "DEL {G}SNAP.MON >NUL",
                                                           "DEL {G}SNAP~1.JPG >NUL",
                                                           // So does MEMO.MON, a text.
                                                           "{P}NKF <{G}MEMO.XYZ >{G}MEMO~2.TMP",
                                                           "{P}DOCPAK /0 {G}MEMO~2.TMP >NUL",
                                                           "DEL {G}MEMO~2.TMP >NUL",
                                                           "{P}MONOCUT {G}MEMO.BMP /O {G}MEMO.MO1",
                                                           "{P}PICPAK {G}MEMO.MO1 >NUL",
                                                           "DEL {G}MEMO.MO1 >NUL",
                                                           "{P}NKF <{G}PAGE.HTM >{G}HTM.TM1",
                                                           "{P}HTOX /C48 {G}HTM.TM1 >{G}PAGE.TMP",
                                                           "{P}DOCPAK /8 {G}PAGE.TMP >NUL",
                                                           "DEL {G}HTM.TM1 >NUL",
                                                           "DEL {G}PAGE.TMP >NUL",
                                                       },
                                                       tree)));
  for (const auto& [name, contents] : users) {
    std::string now;
    EXPECT_TRUE(tree.read(name, &now)) << name;
    EXPECT_EQ(now, contents) << name;
  }
  std::string now, error;
  EXPECT_TRUE(dos::read_file(tree.root() + "/HTM.TMP", &now, &error));
  EXPECT_EQ(now, html_tmp);

  if (const std::string missing = tree.missing_programs(all_programs()); !missing.empty()) {
    FAIL() << "add-ins not checked: " << missing;
  }
  std::vector<std::string> expected = {"LETT~200.adi", "PHOTO0.adi", "SNAP0.adi",    "MEMO~200.adi",
                                       "MEMO0.adi",    "PAGE00.adi", "LETTERS1.TXT", "PHOTO.GIF",
                                       "SNAP.JPG",     "MEMO.XYZ",   "MEMO.BMP",     "PAGE.HTM"};
  for (const auto& [name, contents] : users) expected.push_back(name);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(tree.list(), expected);
  EXPECT_FALSE(std::filesystem::exists(tree.root() + "/HTM.TM1"));
}

// The names under `dir`, links not followed.
std::vector<std::string> names_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    names.push_back(std::filesystem::relative(e.path(), dir));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Symbolic links met in a walk are not followed, whatever they lead to (the
// folder above, the folder itself, a folder being walked, a sibling, a folder
// elsewhere, a file): each gives one line, nothing is converted twice and
// nothing is written where a link leads; FOLMA and FOLMA&TX alike.
TEST(FolmaEndToEnd, SymbolicLinksAreNotFollowed) {
  for (const char* program : {"FOLMA", "FOLMA&TX"}) {
    SCOPED_TRACE(program);
    std::vector<std::string> programs = all_programs();
    programs.push_back(program);
    REQUIRE_TREE(tree, programs);
    ASSERT_TRUE(tree.replace_program("TELSO", BATCH_STAND_IN_TELSO));
    const dos::ScratchDirectory elsewhere;
    ASSERT_TRUE(elsewhere.add_file("E.TXT", "elsewhere\r\n"));
    ASSERT_TRUE(tree.add_file("A.TXT", "a\r\n"));
    ASSERT_TRUE(tree.add_directory("SUB"));
    ASSERT_TRUE(tree.add_file("SUB/B.TXT", "b\r\n"));
    const std::string sibling = tree.root() + "/sibling";
    std::filesystem::create_directory(sibling);
    {
      std::string error;
      ASSERT_TRUE(dos::write_file(sibling + "/C.TXT", "sibling\r\n", &error)) << error;
    }
    std::filesystem::create_directory_symlink("..", tree.docs() + "/SUB/UP");
    std::filesystem::create_directory_symlink(".", tree.docs() + "/SELF");
    std::filesystem::create_directory_symlink(tree.docs() + "/SUB", tree.docs() + "/SUB/AGAIN");
    std::filesystem::create_directory_symlink("../sibling", tree.docs() + "/SIBLING");
    std::filesystem::create_directory_symlink(elsewhere.path(), tree.docs() + "/ELSEWHERE");
    std::filesystem::create_symlink("../sibling/C.TXT", tree.docs() + "/LINKED.TXT");
    const std::vector<std::string> sibling_before = names_in(sibling),
                                   elsewhere_before = names_in(elsewhere.path());

    const KitRunResult run = tree.run(program, {tree.docs()});
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> converted;
    for (const std::string& line : builder_lines(run, kit_piece(tree))) {
      if (line.find("DOCPAK") != std::string::npos) converted.push_back(line);
    }
    EXPECT_THAT(
        converted,
        ElementsAreArray(
            fill(std::vector<std::string>{"{P}DOCPAK {D}A.TXT >NUL", "{P}DOCPAK {D}SUB\\B.TXT >NUL"}, tree)));
    for (const char* link : {"ELSEWHERE", "LINKED.TXT", "SELF", "SIBLING", "AGAIN", "UP"}) {
      EXPECT_THAT(run.err,
                  HasSubstr(std::string("\nskipped: ") + link + ": a symbolic link, not followed\n"));
    }
    EXPECT_THAT(run.err, HasSubstr("2 documents read, 2 add-ins made, 6 skipped (6 link), 0 failed"));
    EXPECT_EQ(names_in(sibling), sibling_before);
    EXPECT_EQ(names_in(elsewhere.path()), elsewhere_before);
  }
}

// What no one means to send is left out of a walk: the files of a saved page
// with one line for their folder, the desktop's and editors' files and
// version control without a line. Add-ins are no documents: FOLMA then
// FOLMA&TX sends each add-in once, and keeps the user's.
TEST(FolmaEndToEnd, JunkIsLeftOutAndAddInsAreSentOnce) {
  std::vector<std::string> programs = all_programs();
  programs.push_back("FOLMA&TX");
  REQUIRE_TREE(tree, programs);
  ASSERT_TRUE(tree.replace_program("TELSO", BATCH_STAND_IN_TELSO));
  ASSERT_TRUE(tree.add_file("Page.html", "<html><body><p>Saved</p></body></html>\n"));
  ASSERT_TRUE(tree.add_directory("Page_files"));
  ASSERT_TRUE(tree.add_file("Page_files/script.js", "var x = 1;\n"));
  ASSERT_TRUE(tree.add_file("Page_files/style.css", "p { color: red }\n"));
  ASSERT_TRUE(tree.add_file("Page_files/logo.gif", sample("sunset.gif")));
  ASSERT_TRUE(tree.add_file("desktop.ini", "[.ShellClassInfo]\r\n"));
  ASSERT_TRUE(tree.add_file("Thumbs.db", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)));
  ASSERT_TRUE(tree.add_file("letters1.txt~", "an editor's backup\n"));
  ASSERT_TRUE(tree.add_file("NOTES.SWP", "an editor's swap file\n"));
  ASSERT_TRUE(tree.add_directory(".git"));
  ASSERT_TRUE(tree.add_file(".git/HEAD", "ref: refs/heads/main\n"));
  ASSERT_TRUE(tree.add_file("letters1.txt", "Letters\r\n"));
  ASSERT_TRUE(tree.add_file("tokyo.tbl", ";Line\r\nA:Rapid\r\n#Weekdays\r\n6:05 20A\r\n"));
  ASSERT_TRUE(tree.add_file("GAME.ADI", "the user's own add-in"));

  const KitRunResult made = tree.run("FOLMA", {tree.docs()});
  EXPECT_EQ(made.status, 0) << made.err;
  EXPECT_THAT(read_lines(made),
              ElementsAreArray(
                  fill(std::vector<std::string>{"{D}PAGE.HTML", "{D}LETTERS1.TXT", "{D}TOKYO.TBL"}, tree)));
  EXPECT_THAT(made.err, HasSubstr("\nskipped: Page_files: the files of the saved page Page.html\n"));
  EXPECT_THAT(made.err,
              HasSubstr("3 documents read, 3 add-ins made, 1 skipped (1 saved page's files), 0 failed"));
  // The backup letters1.txt~ takes no part in the short names.
  const std::vector<std::string> addins = {"GAME.ADI", "LETTER00.adi", "PAGE00.adi", "TOKYO.adi"};
  for (const std::string& addin : addins) EXPECT_THAT(tree.list(), ::testing::Contains(addin));

  const KitRunResult sent = tree.run("FOLMA&TX", {tree.docs()});
  EXPECT_EQ(sent.status, 0) << sent.err;
  std::map<std::string, int> times;
  for (const std::string& line : builder_lines(sent, kit_piece(tree))) {
    if (line.find("TELSO ") == std::string::npos) continue;
    for (const std::string& addin : addins) {
      if (line.find(dos::ascii_upper(addin)) != std::string::npos || line.find(addin) != std::string::npos) {
        ++times[addin];
      }
    }
  }
  for (const std::string& addin : addins) EXPECT_EQ(times[addin], 1) << addin << "\n" << sent.err;
  EXPECT_THAT(sent.err,
              HasSubstr("3 documents read, 3 add-ins made, 1 skipped (1 saved page's files), 0 failed, "
                        "4 sent"));
  // Those that lay there before stay, made again as they were.
  for (const std::string& addin : addins) EXPECT_THAT(tree.list(), ::testing::Contains(addin));
}

// FOLMA&TX hands TELSO the add-ins the document gave and deletes them only
// after TELSO reported that the upload succeeded: with a stand-in TELSO that
// ends with 0 or 3, and with the real TELSO, whose driver finds no serial
// port. An add-in that lay there before is neither sent nor deleted.
TEST(FolmaTxEndToEnd, AddInsDeletedOnlyAfterASuccessfulUpload) {
  const struct {
    const char* what;
    bool stand_in;
    bool sent;
    std::vector<std::string> programs;
  } cases[] = {
      {"upload succeeded", true, true, {"FOLMA&TX", "COMMAND"}},
      {"upload failed", true, false, {"FOLMA&TX", "COMMAND"}},
      {"no organiser on the line",
       false,
       false,
       {"FOLMA&TX", "COMMAND", "TELSO", "TELSOP", "ADDDRV", "DELDRV", "KOMDRV.EXE"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    REQUIRE_TREE(tree, c.programs);
    if (c.stand_in) {
      ASSERT_TRUE(tree.replace_program("TELSO", BATCH_STAND_IN_TELSO));
    }
    ASSERT_TRUE(tree.add_file("OLD00.ADI", "an add-in that lay here before"));
    ASSERT_TRUE(tree.add_file("MEMO.TXT", "memo\r\n"));

    const KitRunResult run = tree.run(
        "FOLMA&TX", {tree.docs() + "/MEMO.TXT"}, tree.root(),
        {std::string("BATCH_TELSO_STATUS=") + (c.sent ? "0" : "3"),
         "KOMDRV_PORT=" + tree.root() + "/no-such-port", "KIT_DEVICE_REGISTRY=" + tree.root() + "/devices"});
    std::vector<std::string> expected = {"{P}DOCPAK {G}MEMO.TXT >NUL", "{P}TELSO {G}MEMO00.adi"};
    if (c.sent) expected.push_back("DEL {G}MEMO00.adi >NUL");
    EXPECT_THAT(builder_lines(run, kit_piece(tree)), ElementsAreArray(fill(expected, tree)));
    std::string old, made;
    EXPECT_TRUE(tree.read("OLD00.ADI", &old));
    EXPECT_EQ(old, "an add-in that lay here before");
    EXPECT_EQ(tree.read("MEMO00.adi", &made), !c.sent);
    // TELSO's 3 is a failed link, which ends the run with that status.
    EXPECT_EQ(run.status, c.sent ? 0 : 3);
    if (c.sent) {
      EXPECT_THAT(run.err, Not(HasSubstr("kept")));
      EXPECT_THAT(run.err, HasSubstr(", 1 sent\n"));
    } else {
      EXPECT_THAT(run.err, HasSubstr(fill("upload failed: add-ins kept in {G}\n", tree)));
      EXPECT_THAT(run.err, HasSubstr(", 0 sent, 1 not sent\n"));
    }
  }
}

// The whole chain: FOLMA&TX, TELSO, ADDDRV, KOMDRV.EXE, TELSOP and DELDRV
// send the add-ins given and made to the organiser simulator, which receives
// them whole; then, and only then, those the run made are deleted. The
// user's own add-ins are sent and kept.
TEST(FolmaTxEndToEnd, AddInsReachTheOrganiserAndAreThenDeleted) {
  REQUIRE_TREE(tree, {"FOLMA&TX", "COMMAND", "TELSO", "TELSOP", "ADDDRV", "DELDRV", "KOMDRV.EXE"});
  const std::string first(700, 'a'), second = "second add-in";
  ASSERT_TRUE(tree.add_file("OLD00.ADI", first));
  ASSERT_TRUE(tree.add_file("OLD01.ADI", second));
  // KOMDRV.EXE opens the port once when it loads, which the simulator counts
  // as an upload that ended before the call: it serves until it is killed.
  const std::string organiser_out = tree.root() + "/orgsim.out";
  kit_test::Process organiser({BATCH_ORGSIM, "--raw", "--timeout=20", "--uploads=0", "--out=" + tree.root()},
                              organiser_out, organiser_out + ".err");
  // The simulator has to be up before the builder starts, and the text it prints after this prefix
  // is the line that is handed on as KOMDRV_PORT. An empty result means that no such text came in
  // time.
  const std::string line = kit_test::wait_for_line(organiser_out, "orgsim: line ", 10);
  ASSERT_FALSE(line.empty()) << "the organiser simulator did not start";

  ASSERT_TRUE(tree.add_file("MEMO.TXT", "memo\r\n"));
  // A name TELSOP would take for an option: sent all the same, from here.
  ASSERT_TRUE(tree.add_file("-HELLO.ADI", "hello"));
  // The run starts inside the documents folder and uses bare names, so the command lines carry no
  // path and -HELLO.ADI really begins with its dash when it reaches TELSO.
  const KitRunResult run =
      tree.run("FOLMA&TX", {"OLD00.ADI", "OLD01.ADI", "-HELLO.ADI", "MEMO.TXT"}, tree.docs(),
               {"KOMDRV_PORT=" + line, "KIT_DEVICE_REGISTRY=" + tree.root() + "/devices"});
  // Each add-in goes out through a TELSO call of its own, in the order of the arguments. Only
  // MEMO00.adi, which this run made, is followed by a DEL.
  EXPECT_THAT(builder_lines(run, kit_piece(tree)),
              ElementsAreArray(fill(std::vector<std::string>{"{P}TELSO OLD00.ADI", "{P}TELSO OLD01.ADI",
                                                             "{P}TELSO -HELLO.ADI", "{P}DOCPAK MEMO.TXT >NUL",
                                                             "{P}TELSO MEMO00.adi", "DEL MEMO00.adi >NUL"},
                                    tree)));
  std::vector<std::string> received;
  // The numbers of the received files need not run from 1 to 4, since opening the port counts as
  // an upload too. Looking through eight numbers and keeping those that exist gives the uploads in
  // order whatever the gaps.
  for (int n = 1; n <= 8; ++n) {
    std::string contents, error;
    if (dos::read_file(tree.root() + "/received-" + std::to_string(n) + ".adi", &contents, &error)) {
      received.push_back(contents);
    }
  }
  // The fourth upload is the add-in made from MEMO.TXT. It is only counted, because its original
  // has been deleted and there is nothing left to compare it with.
  ASSERT_EQ(received.size(), 4u) << run.err;
  EXPECT_EQ(received[0], first);
  EXPECT_EQ(received[1], second);
  EXPECT_EQ(received[2], "hello");
  EXPECT_THAT(tree.list(), ElementsAreArray({"-HELLO.ADI", "MEMO.TXT", "OLD00.ADI", "OLD01.ADI"}));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.err, Not(HasSubstr("kept")));
}

TEST(FolmaEndToEnd, AddInsOfTheSamples) {
  REQUIRE_TREE(tree, all_programs());
  // The samples are copied into the scratch tree because add-ins are written beside their
  // documents, which would otherwise be the source folder.
  ASSERT_TRUE(tree.copy_tree(std::string(KIT_SOURCE_DIR) + "/samples", "samples"));
  const KitRunResult run = tree.run("FOLMA", {tree.docs() + "/samples"});
  EXPECT_EQ(run.status, 0);
  std::vector<std::string> addins;
  for (const std::string& name : tree.list()) {
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".adi") == 0) addins.push_back(name);
  }
  // The list is exact, so a document that gives no add-in and an add-in too many both fail. Short
  // names are worked out folder by folder, which is why numbering starts at 1 inside modern.
  // Folders keep their spelling on disk, as Trip.2024 shows, although the command lines upper-case
  // it.
  EXPECT_THAT(addins, ElementsAreArray({"samples/CHUO-LINE.adi", "samples/HARBOU0.adi", "samples/LOGO0.adi",
                                        "samples/MEMO00.adi", "samples/NEWS00.adi", "samples/RECIPE00.adi",
                                        "samples/SHOPPI00.adi", "samples/SUNSET0.adi", "samples/WELCOM00.adi",
                                        // The modern folder: every document, nothing else.
                                        "samples/modern/IMG_~10.adi", "samples/modern/IMG_~20.adi",
                                        "samples/modern/IMG_~30.adi", "samples/modern/LETTER00.adi",
                                        "samples/modern/NOTE~100.adi", "samples/modern/NOTE~200.adi",
                                        "samples/modern/README00.adi", "samples/modern/SCREEN0.adi",
                                        "samples/modern/TIMETA00.adi", "samples/modern/TRAVEL00.adi",
                                        "samples/modern/Trip.2024/PLAN00.adi",
                                        "samples/modern/\xE6\x97\xA5\xE6\x9C\xAC"
                                        "00.adi",
                                        "samples/trips/ITINER00.adi"}));
  // The three skipped files are expected and do not count as failures, which fits the status of 0
  // above.
  EXPECT_THAT(run.err, HasSubstr("skipped (1 archive, 1 database, 1 video), 0 failed\n"));
}

}  // namespace
}  // namespace batch_test
