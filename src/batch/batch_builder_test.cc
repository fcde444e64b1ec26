// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/batch/batch_builder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "src/common/exit_status.h"
#include "src/dos/ascii_case.h"
#include "tests/support/fake_batch_host.h"

namespace batch {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Pair;

constexpr char kBanner[] = "\nMulti Add-In creator for VESKAN\n";

struct BuilderResult {
  int status = -1;
  std::string err;      // standard error, the summary line left out
  std::string summary;  // the summary line, without line ends
};

// The run of the builder; every document makes the add-in of its short name
// unless the test says otherwise.
BuilderResult build(FakeHost* host, Variant variant, const std::vector<std::string>& args,
                    std::vector<std::string> walk = {}, FakeIdentifier* identifier = nullptr,
                    bool count_documents = false) {
  BuilderSetup setup;
  setup.variant = variant;
  setup.count_documents = count_documents;
  setup.program_path = "C:\\kit\\FOLMA.EXE";
  setup.walk = std::move(walk);
  std::ostringstream err;
  FakeIdentifier text;
  BuilderResult r;
  r.status = run_batch_builder(setup, args, host, host, identifier ? identifier : &text, &err);
  r.err = err.str();
  const std::size_t last = r.err.rfind("\n\n");
  if (last != std::string::npos && r.err.back() == '\n') {
    r.summary = r.err.substr(last + 2, r.err.size() - last - 3);
    r.err.erase(last + 1);
  }
  return r;
}

TEST(BatchBuilder, WithoutArgumentsBannerAndUsageWithTheFullPath) {
  for (Variant v : {Variant::folma, Variant::folma_tx}) {
    FakeHost host;
    const BuilderResult r = build(&host, v, {});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err + r.summary, std::string(kBanner) + "usage: C:\\kit\\FOLMA.EXE filename\n");
    EXPECT_THAT(host.lines, IsEmpty());
  }
}

TEST(BatchBuilder, ReadLineInCapitalsBeforeTheRecipe) {
  FakeHost host;
  host.makes["C:\\KIT\\DOCPAK C:\\DOC\\MEMO.TXT >NUL"] = {"C:\\DOC\\MEMO00.ADI"};
  const BuilderResult r = build(&host, Variant::folma, {"c:\\doc\\memo.txt", "x.adi"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, std::string(kBanner) + "\nread C:\\DOC\\MEMO.TXT\nskipped: x.adi: an add-in already\n");
  EXPECT_EQ(r.summary, "1 document read, 1 add-in made, 1 skipped (1 add-in), 0 failed");
  EXPECT_THAT(host.lines, ElementsAre("C:\\KIT\\DOCPAK C:\\DOC\\MEMO.TXT >NUL"));
}

// The characters Shift-JIS lacks that a document's converters recorded are
// named after it and summed up; a document that has none says nothing.
TEST(BatchBuilder, CharactersShiftJisLacksAreCountedPerDocument) {
  FakeHost host;
  host.makes["C:\\KIT\\DOCPAK C:\\DOC\\MEMO.TXT >NUL"] = {"C:\\DOC\\MEMO00.ADI"};
  host.makes["C:\\KIT\\DOCPAK C:\\DOC\\NOTE.TXT >NUL"] = {"C:\\DOC\\NOTE00.ADI"};
  host.replaced_each = {3, 1};
  const BuilderResult r = build(&host, Variant::folma, {"c:\\doc\\memo.txt", "c:\\doc\\note.txt"});
  EXPECT_EQ(r.status, 0);
  EXPECT_THAT(r.err,
              HasSubstr("\nread C:\\DOC\\MEMO.TXT\nmemo.txt: 4 characters Shift-JIS lacks: 3 written as "
                        "their reading (\xC3\xA9 as e), 1 as \xE3\x80\x93\n"));
  EXPECT_EQ(r.summary,
            "2 documents read, 2 add-ins made, 0 skipped, 0 failed, 8 characters Shift-JIS lacks replaced "
            "(2 as \xE3\x80\x93)");
  host.replaced_each = {};
  EXPECT_EQ(build(&host, Variant::folma, {"c:\\doc\\memo.txt"}).err.find("lacks"), std::string::npos);
}

// On a terminal each read line says how far the level is: its folders,
// add-ins, missing names and refused arguments are not documents.
TEST(BatchBuilder, OnATerminalDocumentsDoneOfDocumentsFound) {
  FakeHost host;
  host.directories.insert("C:\\DOC\\OLD");
  host.missing.insert("C:\\DOC\\GONE.TXT");
  const BuilderResult r = build(
      &host, Variant::folma,
      {"c:\\doc\\memo.txt", "c:\\doc\\old", "", "c:\\doc\\x.adi", "c:\\doc\\gone.txt", "c:\\doc\\note.txt"},
      {}, nullptr, true);
  EXPECT_THAT(r.err, HasSubstr("\nread C:\\DOC\\MEMO.TXT (1 of 2)\n"));
  EXPECT_THAT(r.err, HasSubstr("\nread C:\\DOC\\NOTE.TXT (2 of 2)\n"));
}

// A folder is what is a folder on disk, whatever its name holds; a file
// without extension is a document.
TEST(BatchBuilder, FoldersAndFilesByWhatTheyAre) {
  const struct {
    Variant variant;
    const char* argument;
    bool directory;  // on disk
    bool walked;
    const char* line;
  } cases[] = {
      {Variant::folma, "c:\\docs", true, true, "C:\\KIT\\FOLMA C:\\DOCS\\*.*"},
      {Variant::folma_tx, "c:\\docs", true, true, "C:\\KIT\\FOLMA&TX C:\\DOCS\\*.*"},
      {Variant::folma, "c:\\docs\\", false, true, "C:\\KIT\\FOLMA C:\\DOCS\\\\*.*"},
      {Variant::folma, "/home/u/docs", true, true, "C:\\KIT\\FOLMA /HOME/U/DOCS\\*.*"},
      {Variant::folma, "/home/u/my docs", true, true, "C:\\KIT\\FOLMA \"/HOME/U/MY DOCS\"\\*.*"},
      {Variant::folma, "memo", true, true, "C:\\KIT\\FOLMA MEMO\\*.*"},
      {Variant::folma, "trip.2024", true, true, "C:\\KIT\\FOLMA TRIP.2024\\*.*"},
      {Variant::folma, ".", true, true, "C:\\KIT\\FOLMA .\\*.*"},
      {Variant::folma, "./docs/", false, true, "C:\\KIT\\FOLMA ./DOCS/\\*.*"},
      {Variant::folma, "readme", false, false, "C:\\KIT\\NKF <README >README.TMP"},
      {Variant::folma, "old.v1", false, false, "C:\\KIT\\NKF <OLD.V1 >OLD.TMP"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    FakeHost host;
    if (c.directory) host.directories.insert(dos::ascii_upper(c.argument));
    const BuilderResult r = build(&host, c.variant, {c.argument});
    ASSERT_FALSE(host.lines.empty());
    EXPECT_EQ(host.lines.front(), c.line);
    EXPECT_EQ(r.err.find("\nread ") == std::string::npos, c.walked);
  }
}

TEST(BatchBuilder, DescentHandsOnTheChainAndNeverWalksADirectoryTwice) {
  FakeHost host;
  host.directories = {"/T/A", "/T/LOOP", "/T/B"};
  host.links["/T/LOOP"] = "/T";
  const BuilderResult r = build(&host, Variant::folma, {"/T/A", "/T/LOOP", "/T/B"}, {"/T"});
  EXPECT_THAT(host.lines, ElementsAre("C:\\KIT\\FOLMA /T/A\\*.*", "C:\\KIT\\FOLMA /T/B\\*.*"));
  EXPECT_THAT(host.chains, ElementsAre(ElementsAre("/T", "/T/A"), ElementsAre("/T", "/T/B")));
  EXPECT_EQ(r.err,
            std::string(kBanner) + "/T/LOOP: leads back to a directory being walked; not walked again\n");

  FakeHost same;
  same.directories = {"./T"};
  const BuilderResult s = build(&same, Variant::folma, {"./t"}, {"T"});
  EXPECT_THAT(same.lines, IsEmpty());
  EXPECT_THAT(s.err, HasSubstr("./T: leads back to a directory being walked"));
}

// The levels below hand back their counts; the first level's summary and
// status cover the whole walk.
TEST(BatchBuilder, SummaryAndStatusCoverTheLevelsBelow) {
  FakeHost host;
  host.directories = {"DOCS"};
  Tally below;
  below.read = 3;
  below.made = 4;
  below.failed = 1;
  below.skipped["video"] = 2;
  host.tally_of["C:\\KIT\\FOLMA DOCS\\*.*"] = below;
  host.status_of["C:\\KIT\\FOLMA DOCS\\*.*"] = common::kStatusSomethingFailed;
  host.makes["C:\\KIT\\DOCPAK MEMO.TXT >NUL"] = {"MEMO00.ADI", "MEMO01.ADI"};
  const BuilderResult r = build(&host, Variant::folma, {"docs", "memo.txt"});
  EXPECT_EQ(r.status, common::kStatusSomethingFailed);
  EXPECT_EQ(r.summary, "4 documents read, 6 add-ins made, 2 skipped (2 video), 1 failed");
}

// A level below that ended with 3 lost the link: the level above reads no
// further argument and ends with 3 too, its summary covering what was done.
TEST(BatchBuilder, ALevelBelowThatLostTheLinkEndsTheWalk) {
  FakeHost host;
  host.directories = {"DOCS"};
  Tally below;
  below.read = 2;
  below.made = 2;
  below.sent = 1;
  below.not_sent = 1;
  host.tally_of["C:\\KIT\\FOLMA&TX DOCS\\*.*"] = below;
  host.status_of["C:\\KIT\\FOLMA&TX DOCS\\*.*"] = common::kStatusUploadFailed;
  host.makes["C:\\KIT\\DOCPAK MEMO.TXT >NUL"] = {"MEMO00.ADI"};
  const BuilderResult r = build(&host, Variant::folma_tx, {"docs", "memo.txt"});
  EXPECT_EQ(r.status, common::kStatusUploadFailed);
  EXPECT_THAT(host.lines, ElementsAre("C:\\KIT\\FOLMA&TX DOCS\\*.*"));
  EXPECT_EQ(r.summary, "2 documents read, 2 add-ins made, 0 skipped, 0 failed, 1 sent, 1 not sent");
}

// A recipe stops at its first failed step, deletes its temporaries and names
// the document; the next document goes on; the status tells.
TEST(BatchBuilder, FailedStepStopsTheRecipeAndRemovesItsTemporaries) {
  FakeHost host;
  host.status_of["C:\\KIT\\PHOLODE HARBOUR.JPG >NUL"] = 1;
  host.makes["C:\\KIT\\DOCPAK NOTE.TXT >NUL"] = {"NOTE00.ADI"};
  FakeIdentifier identifier;
  identifier.content_of["HARBOUR.JPG"] = describe_mime("image/jpeg");
  const BuilderResult r =
      build(&host, Variant::folma, {"harbour.jpg", "note.txt", "empty.txt"}, {}, &identifier);
  EXPECT_EQ(r.status, common::kStatusSomethingFailed);
  EXPECT_THAT(host.lines, ElementsAre("C:\\KIT\\PHOLODE HARBOUR.JPG >NUL", "DEL HARBOUR.BMP >NUL",
                                      "DEL HARBOU.BMP >NUL", "DEL HARBOU.MON >NUL",
                                      "C:\\KIT\\DOCPAK NOTE.TXT >NUL", "C:\\KIT\\DOCPAK EMPTY.TXT >NUL"));
  EXPECT_THAT(r.err, HasSubstr("\nread HARBOUR.JPG\nfailed: harbour.jpg: PHOLODE ended with "
                               "status 1; nothing more is done for it\n"));
  EXPECT_THAT(r.err, HasSubstr("\nread EMPTY.TXT\nfailed: empty.txt: no add-in was made\n"));
  EXPECT_EQ(r.summary, "3 documents read, 1 add-in made, 0 skipped, 2 failed");
}

// Content decides before any recipe runs.
TEST(BatchBuilder, ContentThatIsNoDocumentIsSkippedWithOneLine) {
  FakeHost host;
  FakeIdentifier identifier;
  identifier.content_of["CLIP.MP4"] = describe_mime("video/mp4");
  identifier.content_of["SONG.TXT"] = describe_mime("audio/mpeg");
  identifier.content_of["FAKE.JPG"] = describe_mime("text/plain");
  identifier.unreadable.insert("GONE.TXT");
  const BuilderResult r =
      build(&host, Variant::folma, {"clip.mp4", "song.txt", "fake.jpg", "gone.txt"}, {}, &identifier);
  EXPECT_THAT(host.lines, IsEmpty());
  EXPECT_THAT(r.err, HasSubstr("\nread CLIP.MP4\nskipped: clip.mp4: video (MP4), not a document\n"));
  EXPECT_THAT(r.err, HasSubstr("skipped: song.txt: audio (MPEG), not a document\n"));
  EXPECT_THAT(r.err, HasSubstr("skipped: fake.jpg: text, not a JPEG picture\n"));
  EXPECT_THAT(r.err, HasSubstr("failed: gone.txt: No such file or directory\n"));
  EXPECT_EQ(r.summary,
            "4 documents read, 0 add-ins made, 3 skipped (1 audio, 1 not what its extension "
            "says, 1 video), 1 failed");
  EXPECT_EQ(r.status, common::kStatusSomethingFailed);
}

// FOLMA&TX hands TELSO the add-ins the document gave, by name, and deletes
// them once TELSO confirms; an add-in given as an argument is sent and kept.
TEST(BatchBuilder, UploadStepSendsWhatTheDocumentGave) {
  FakeHost host;
  host.files = {"C:\\DOC\\MEMO00.ADI", "C:\\DOC\\GAME.ADI"};
  host.makes["C:\\KIT\\DOCPAK PIC.TXT >NUL"] = {"PIC00.ADI", "PIC01.ADI"};
  const BuilderResult r = build(&host, Variant::folma_tx, {"c:\\doc\\memo00.adi", "pic.txt"});
  EXPECT_EQ(r.status, 0);
  EXPECT_THAT(host.lines,
              ElementsAre("C:\\KIT\\TELSO C:\\DOC\\MEMO00.ADI", "C:\\KIT\\DOCPAK PIC.TXT >NUL",
                          "C:\\KIT\\TELSO PIC00.ADI PIC01.ADI", "DEL PIC00.ADI >NUL", "DEL PIC01.ADI >NUL"));
  EXPECT_EQ(r.summary, "1 document read, 2 add-ins made, 0 skipped, 0 failed, 3 sent");
}

// The add-ins that lie beside the documents before the run (in the current
// folder here) are the user's, for the first document as for every later one:
// only those each recipe made are sent and deleted.
TEST(BatchBuilder, AddInsOfTheUsersBesideTheDocumentsAreNeverTakenForMade) {
  FakeHost host;
  host.files = {"OLD00.ADI"};
  host.makes["C:\\KIT\\DOCPAK A.TXT >NUL"] = {"A00.ADI"};
  host.makes["C:\\KIT\\DOCPAK B.TXT >NUL"] = {"B00.ADI"};
  const BuilderResult r = build(&host, Variant::folma_tx, {"a.txt", "b.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(host.lines,
              ElementsAre("C:\\KIT\\DOCPAK A.TXT >NUL", "C:\\KIT\\TELSO A00.ADI", "DEL A00.ADI >NUL",
                          "C:\\KIT\\DOCPAK B.TXT >NUL", "C:\\KIT\\TELSO B00.ADI", "DEL B00.ADI >NUL"));
  EXPECT_EQ(r.summary, "2 documents read, 2 add-ins made, 0 skipped, 0 failed, 2 sent");
}

// A failed upload keeps its add-ins. TELSO's status 3 says the link failed
// (its own line tells the user what to check): every later upload would fail
// the same way, so the run ends there and the next document is not read.
TEST(BatchBuilder, FailedUploadKeepsTheAddInsAndAFailedLinkEndsTheRun) {
  const std::string make_memo = "C:\\KIT\\DOCPAK \"C:\\MY DOC\\MEMO.TXT\" >NUL";
  const std::string send_memo = "C:\\KIT\\TELSO \"C:\\MY DOC\\MEMO00.ADI\"";
  const std::string make_note = "C:\\KIT\\DOCPAK \"C:\\MY DOC\\NOTE.TXT\" >NUL";
  const std::string send_note = "C:\\KIT\\TELSO \"C:\\MY DOC\\NOTE00.ADI\"";
  struct Case {
    int telso_status;
    int expected;
    std::vector<std::string> lines;
    const char* summary;
  } cases[] = {
      {1,
       common::kStatusSomethingFailed,
       {make_memo, send_memo, make_note, send_note, "DEL \"C:\\MY DOC\\NOTE00.ADI\" >NUL"},
       "2 documents read, 2 add-ins made, 0 skipped, 0 failed, 1 sent, 1 not sent"},
      {3,
       common::kStatusUploadFailed,
       {make_memo, send_memo},
       "1 document read, 1 add-in made, 0 skipped, 0 failed, 0 sent, 1 not sent"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.telso_status);
    FakeHost host;
    host.makes[make_memo] = {"C:\\MY DOC\\MEMO00.ADI"};
    host.makes[make_note] = {"C:\\MY DOC\\NOTE00.ADI"};
    host.status_of[send_memo] = c.telso_status;
    const BuilderResult r = build(&host, Variant::folma_tx, {"c:\\my doc\\memo.txt", "c:\\my doc\\note.txt"});
    EXPECT_EQ(r.status, c.expected);
    EXPECT_EQ(host.lines, c.lines);
    EXPECT_THAT(r.err, HasSubstr("upload failed: add-ins kept in C:\\MY DOC\\\n"));
    EXPECT_EQ(r.summary, c.summary);
  }

  // Nothing made, nothing to send.
  FakeHost empty;
  const BuilderResult e = build(&empty, Variant::folma_tx, {"x.adi"});
  EXPECT_THAT(empty.lines, IsEmpty());
  EXPECT_EQ(e.status, 0);
}

// A document's add-ins are those its programs said they made: an add-in that
// appears beside it meanwhile is not counted, sent or deleted, and a document
// whose recipe failed keeps none of those it made.
TEST(BatchBuilder, OnlyTheAddInsTheRecipeSaidItMadeAreCountedSentAndDeleted) {
  const std::string docpak = "C:\\KIT\\DOCPAK MEMO.TXT >NUL";
  const struct {
    const char* what;
    std::vector<std::string> made;
    std::vector<std::string> copied_in;
    std::vector<std::string> rewritten;
    int docpak_status;
    std::vector<std::string> lines_after_docpak;
    const char* summary;
    int status;
  } cases[] = {
      {"one copied in meanwhile",
       {"MEMO00.ADI"},
       {"GAME.ADI"},
       {},
       0,
       {"C:\\KIT\\TELSO MEMO00.ADI", "DEL MEMO00.ADI >NUL"},
       "1 document read, 1 add-in made, 0 skipped, 0 failed, 1 sent",
       0},
      {"only one copied in",
       {},
       {"MEMO00.ADI"},
       {},
       0,
       {},
       "1 document read, 0 add-ins made, 0 skipped, 1 failed, 0 sent",
       common::kStatusSomethingFailed},
      {"one written again by another program",
       {"MEMO00.ADI", "MEMO01.ADI"},
       {},
       {"MEMO00.ADI"},
       0,
       {"C:\\KIT\\TELSO MEMO01.ADI", "DEL MEMO01.ADI >NUL"},
       "1 document read, 1 add-in made, 0 skipped, 0 failed, 1 sent",
       0},
      {"the creator failed after two",
       {"MEMO00.ADI", "MEMO01.ADI"},
       {"GAME.ADI"},
       {},
       2,
       {"DEL MEMO00.ADI >NUL", "DEL MEMO01.ADI >NUL"},
       "1 document read, 0 add-ins made, 0 skipped, 1 failed, 0 sent",
       common::kStatusSomethingFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeHost host;
    host.makes[docpak] = c.made;
    host.copies_in[docpak] = c.copied_in;
    host.rewritten.insert(c.rewritten.begin(), c.rewritten.end());
    host.status_of[docpak] = c.docpak_status;
    const BuilderResult r = build(&host, Variant::folma_tx, {"memo.txt"});
    std::vector<std::string> expected = {docpak};
    expected.insert(expected.end(), c.lines_after_docpak.begin(), c.lines_after_docpak.end());
    EXPECT_EQ(host.lines, expected);
    EXPECT_EQ(r.summary, c.summary);
    EXPECT_EQ(r.status, c.status);
  }
}

TEST(BatchBuilder, NoListForWhatARecipeMakesFailsTheDocumentBeforeItsRecipe) {
  FakeHost host;
  host.no_made_list = true;
  const BuilderResult r = build(&host, Variant::folma, {"memo.txt"});
  EXPECT_THAT(host.lines, IsEmpty());
  EXPECT_THAT(r.err,
              HasSubstr("failed: memo.txt: cannot make a scratch folder: /tmp: No space left on device\n"));
  EXPECT_EQ(r.status, common::kStatusSomethingFailed);
}

// A level holds the lock of the folder of the documents it was given, and of
// a folder it descends into while the level below works there; a level of the
// descent takes none for its own folder, which its parent holds.
TEST(BatchBuilder, EachLevelHoldsTheFolderItWritesInAndOnlyThat) {
  FakeHost host;
  host.directories = {"C:\\DOC\\SUB"};
  host.makes["C:\\KIT\\DOCPAK C:\\DOC\\A.TXT >NUL"] = {"C:\\DOC\\A00.ADI"};
  host.makes["C:\\KIT\\DOCPAK C:\\DOC\\B.TXT >NUL"] = {"C:\\DOC\\B00.ADI"};
  host.makes["C:\\KIT\\DOCPAK C:\\X\\C.TXT >NUL"] = {"C:\\X\\C00.ADI"};
  const BuilderResult r =
      build(&host, Variant::folma, {"c:\\doc\\a.txt", "c:\\doc\\b.txt", "c:\\x\\c.txt", "c:\\doc\\sub"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(host.locks, ElementsAre("lock c:/doc/", "lock c:/x/", "lock c:/doc/sub", "release", "release"));

  FakeHost level;
  level.makes["C:\\KIT\\DOCPAK /T\\A.TXT >NUL"] = {"/T\\A00.ADI"};
  const BuilderResult l = build(&level, Variant::folma, {"/T\\a.txt"}, {"/T"});
  EXPECT_EQ(l.status, 0) << l.err;
  EXPECT_THAT(level.locks, ElementsAre("release"));
}

// A folder another run writes in is waited for, with one line; with
// KIT_NO_WAIT the level ends there instead, status 2, nothing made.
TEST(BatchBuilder, AFolderAnotherRunWritesInIsWaitedForOrTheLevelEnds) {
  for (const bool no_wait : {false, true}) {
    SCOPED_TRACE(no_wait ? "KIT_NO_WAIT" : "waiting");
    FakeHost host;
    host.busy_folders = {"C:/DOC/"};
    host.makes["C:\\KIT\\DOCPAK C:\\DOC\\A.TXT >NUL"] = {"C:\\DOC\\A00.ADI"};
    BuilderSetup setup;
    setup.program_path = "C:\\kit\\FOLMA.EXE";
    setup.no_wait = no_wait;
    std::ostringstream err;
    FakeIdentifier text;
    const int status =
        run_batch_builder(setup, {"c:\\doc\\a.txt", "c:\\doc\\b.txt"}, &host, &host, &text, &err);
    if (no_wait) {
      EXPECT_EQ(status, common::kStatusSomethingFailed);
      EXPECT_THAT(err.str(), HasSubstr("another run is making add-ins in c:/doc/; not waiting for it, as "
                                       "KIT_NO_WAIT is set\n"));
      EXPECT_THAT(host.lines, IsEmpty());
      EXPECT_THAT(err.str(), HasSubstr("0 documents read"));
    } else {
      EXPECT_EQ(status, common::kStatusSomethingFailed);  // B.TXT made nothing
      EXPECT_THAT(err.str(), HasSubstr(std::string(kBanner) +
                                       "another run is making add-ins in c:/doc/; waiting for it to finish\n"
                                       "\nread C:\\DOC\\A.TXT\n"));
      EXPECT_THAT(host.locks, ElementsAre("lock c:/doc/", "wait", "release"));
    }
  }
}

// A recipe's temporaries are in the journal before its first line runs, with
// their versions after each line that succeeded, and out of it once the
// recipe is over, whether it succeeded or not.
TEST(BatchBuilder, TemporariesAreJournalledBeforeTheyAreMade) {
  for (const int docpak_status : {0, 1}) {
    SCOPED_TRACE(docpak_status);
    FakeHost host;
    if (docpak_status == 0) host.makes["C:\\KIT\\DOCPAK LETTER.TXT >NUL"] = {"LETTER00.ADI"};
    host.status_of["C:\\KIT\\DOCPAK LETTER.TXT >NUL"] = docpak_status;
    build(&host, Variant::folma, {"letters1.txt"});
    EXPECT_THAT(host.lines, ElementsAre("COPY LETTERS1.TXT LETTER.TXT >NUL",
                                        "C:\\KIT\\DOCPAK LETTER.TXT >NUL", "DEL LETTER.TXT >NUL"));
    if (docpak_status == 0) {
      EXPECT_THAT(host.journal, ElementsAre("about 0 LETTER.TXT", "made 1 LETTER.TXT", "made 2 LETTER.TXT",
                                            "made 3 LETTER.TXT", "gone 3"));
    } else {
      EXPECT_THAT(host.journal, ElementsAre("about 0 LETTER.TXT", "made 1 LETTER.TXT", "gone 3"));
    }
  }
}

// TELSO is told which document the add-ins it is given came from (for the
// record of what the organiser holds); of an add-in given as such, none.
TEST(BatchBuilder, TelsoIsToldTheDocumentTheAddInsCameFrom) {
  FakeHost host;
  host.files = {"C:\\DOC\\GAME.ADI"};
  host.makes["C:\\KIT\\DOCPAK C:\\DOC\\PIC.TXT >NUL"] = {"C:\\DOC\\PIC00.ADI"};
  const BuilderResult r = build(&host, Variant::folma_tx, {"c:\\doc\\game.adi", "c:\\doc\\pic.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(host.documents_sent,
              ElementsAre(Pair("C:\\KIT\\TELSO C:\\DOC\\GAME.ADI", ""),
                          Pair("C:\\KIT\\TELSO C:\\DOC\\PIC00.ADI", "DOCUMENT c:/doc/pic.txt")));
}

TEST(BatchBuilder, RefusedNamesAreReportedAndTheNextArgumentGoesOn) {
  FakeHost host;
  host.makes["C:\\KIT\\DOCPAK GOOD.TXT >NUL"] = {"GOOD00.ADI"};
  const BuilderResult r = build(&host, Variant::folma, {"bad\"name.txt", "good.txt"});
  EXPECT_EQ(r.status, common::kStatusSomethingFailed);
  EXPECT_THAT(r.err,
              HasSubstr("\nread BAD\"NAME.TXT\nfailed: bad\"name.txt: cannot use a name holding a double "
                        "quote in a command\n"));
  EXPECT_THAT(host.lines, ElementsAre("C:\\KIT\\DOCPAK GOOD.TXT >NUL"));

  // Inside a walk, a backslash in a listed name would be read as a separator.
  FakeHost walked;
  const BuilderResult w = build(&walked, Variant::folma, {"/T\\x\\..\\..\\tokyo.tbl"}, {"/T"});
  EXPECT_THAT(walked.lines, IsEmpty());
  EXPECT_THAT(w.err, HasSubstr("x\\..\\..\\tokyo.tbl: cannot use a name holding a backslash"));
  EXPECT_EQ(w.status, common::kStatusSomethingFailed);
}

// A document that makes more than 20 add-ins is told with their number and
// their time on the line, after its read line; one of 20 is not.
TEST(BatchBuilder, ManyAddInsAreToldWithTheirTimeOnTheLine) {
  const struct {
    int count;
    const char* told;  // empty: nothing told
  } cases[] = {
      {20, ""},
      {21, "big.log: 21 add-ins, 645120 bytes; about 2:48 on the line at 38400 bit/s\n"},
      {108, "big.log: 108 add-ins, 3317760 bytes; about 14:24 on the line at 38400 bit/s\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    FakeHost host;
    std::vector<std::string> made;
    for (int i = 0; i < c.count; ++i) {
      made.push_back("BIG" + std::to_string(100 + i) + ".ADI");
      host.sizes[made.back()] = 30720;
    }
    host.makes["C:\\KIT\\NKF <BIG.LOG >BIG.TMP"] = made;
    const BuilderResult r = build(&host, Variant::folma, {"big.log"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, std::string(kBanner) + "\nread BIG.LOG\n" + c.told);
  }
}

// An add-in that lay in the folder under the name a document's recipe gives
// (an earlier FOLMA made it) is sent as made again, and kept.
TEST(BatchBuilder, AnAddInThatLayThereBeforeIsSentAndKept) {
  FakeHost host;
  host.files = {"MEMO.TXT", "MEMO00.ADI", "NOTE.TXT"};
  host.makes["C:\\KIT\\DOCPAK MEMO.TXT >NUL"] = {"MEMO00.ADI", "MEMO01.ADI"};
  host.makes["C:\\KIT\\DOCPAK NOTE.TXT >NUL"] = {"NOTE00.ADI"};
  const BuilderResult r = build(&host, Variant::folma_tx, {"memo.txt", "note.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(host.lines, ElementsAre("C:\\KIT\\DOCPAK MEMO.TXT >NUL", "C:\\KIT\\TELSO MEMO00.ADI MEMO01.ADI",
                                      "DEL MEMO01.ADI >NUL", "C:\\KIT\\DOCPAK NOTE.TXT >NUL",
                                      "C:\\KIT\\TELSO NOTE00.ADI", "DEL NOTE00.ADI >NUL"));
}

// A name where nothing lies is one failed line, however it is spelt: with a
// trailing separator it would otherwise be walked and give nothing.
TEST(BatchBuilder, MissingFileOrFolderFailsWithOneLine) {
  for (const char* argument :
       {"c:\\nosuch\\", "/home/u/nosuch/", "nosuch", "nosuch.txt", "c:\\doc\\*.txt", "gone.adi"}) {
    for (Variant v : {Variant::folma, Variant::folma_tx}) {
      SCOPED_TRACE(argument);
      FakeHost host;
      PathPieces p = split_argument("", argument);
      host.missing.insert(p.dir + p.last);
      host.makes["C:\\KIT\\DOCPAK MEMO.TXT >NUL"] = {"MEMO00.ADI"};
      const BuilderResult r = build(&host, v, {argument, "memo.txt"});
      EXPECT_EQ(r.status, common::kStatusSomethingFailed);
      EXPECT_EQ(r.err,
                std::string(kBanner) + "failed: " + argument + ": no such file or folder\n\nread MEMO.TXT\n");
      EXPECT_THAT(r.summary, HasSubstr("1 document read, 1 add-in made, 0 skipped, 1 failed"));
      EXPECT_EQ(host.lines.front(), "C:\\KIT\\DOCPAK MEMO.TXT >NUL");
      EXPECT_TRUE(host.chains.empty());
    }
  }
}

// An empty argument (a shell variable that was never set, say) would make the
// descent pattern "\*.*", the root of the whole disk: it is skipped instead.
TEST(BatchBuilder, EmptyArgumentIsSkippedNotTakenForTheRoot) {
  for (Variant v : {Variant::folma, Variant::folma_tx}) {
    FakeHost host;
    const BuilderResult r = build(&host, v, {"", "memo.txt"});
    EXPECT_EQ(r.err, std::string(kBanner) + "empty argument: names no file or folder; skipped\n" +
                         "\nread MEMO.TXT\nfailed: memo.txt: no add-in was made\n");
    EXPECT_EQ(host.lines.front(), "C:\\KIT\\DOCPAK MEMO.TXT >NUL");
    EXPECT_TRUE(host.chains.empty());
  }
}

}  // namespace
}  // namespace batch
