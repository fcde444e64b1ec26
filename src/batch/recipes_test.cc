// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/batch/recipes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "src/dos/ascii_case.h"
#include "tests/support/fake_batch_host.h"

namespace batch {
namespace {

using ::testing::ElementsAreArray;

// One document and what its recipe must make of it. plan_for turns on_disk into a fake folder and
// builds the plan from argument; check then compares expected with the whole list of steps, so a
// missing, extra or reordered command line fails the case. An empty expected, as for the add-in
// MEMO00.ADI, demands that nothing runs.
struct RecipeCase {
  const char* what;
  // The document as a user may type it, in either case and with or without a folder:
  // c:\doc\memo.xyz must come out as C:\DOC\MEMO.XYZ in the command lines. It is not put on the
  // fake disk by itself; a case whose outcome depends on the input's own name being taken lists it
  // in on_disk too.
  const char* argument;
  std::vector<std::string> on_disk;   // files that lie there before the recipe
  std::vector<std::string> expected;  // its command lines, in order
};

// Builds the plan for one case without running anything. The recipe is picked by the extension
// alone, and content is only passed on to the building function, so a document whose recipe must
// come from its content cannot be tested through here.
RecipePlan plan_for(const char* program, const RecipeCase& c, const Content& content, std::string* error) {
  FakeHost host;
  // Names are stored in capitals because the command lines are in capitals: a case that lists
  // c:\doc\letter.txt must still keep the recipe away from C:\DOC\LETTER.TXT.
  for (const std::string& f : c.on_disk) host.files.insert(dos::ascii_upper(f));
  // The program's path supplies the folder that the kit's programs are called from:
  // C:\KIT\FOLMA.EXE leads to C:\KIT\NKF and C:\KIT\DOCPAK.
  const PathPieces p = split_argument(program, c.argument);
  // The chooser keeps a pointer to the host to ask which names are taken, so the host has to be
  // declared first and outlive it.
  TemporaryNames names(&host);
  RecipePlan plan;
  // A refusal is turned into a step of its own, so that it cannot pass for a recipe with no steps.
  // It is appended, not assigned: a step left behind by a refused recipe would show up beside it
  // in the comparison.
  if (!recipe_commands(pick_recipe(p.extension), p, content, &names, &plan, error))
    plan.steps.push_back("refused");
  return plan;
}

// Fixes the content to Shift-JIS text, even for pictures and pages, since the extension has
// already chosen the recipe. For texts it matters: with this content DOCPAK reads the document or
// a plain COPY of it, and NKF is not needed first.
std::vector<std::string> commands_for(const char* program, const RecipeCase& c, std::string* error) {
  return plan_for(program, c, shift_jis_text(), error).steps;
}

// Runs every case even when one fails; the trace names the failing case, and the error text is
// printed with it in case the recipe was refused.
void check(const char* program, const std::vector<RecipeCase>& cases) {
  for (const RecipeCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_THAT(commands_for(program, c, &error), ElementsAreArray(c.expected)) << error;
  }
}

// The expected lines show how a base name is shortened. DOCPAK and PICPAK are handed a file whose
// base has at most six characters, so README1ST becomes README and LETTERS1.TXT is copied to
// LETTER.TXT, while LETTER.TXT needs no copy. RAILPAK takes the full base, so TIMETBL8.TBL goes in
// as it is. A drive prefix without a separator counts among the six: C:SUNSET becomes C:SUNS.
TEST(Recipes, CommandLinesOfEveryRecipe) {
  // The picture recipes differ in their temporaries. For a GIF the decoded bitmap is renamed
  // straight to .MON, MONOCUT gets no output name and PICPAK reads that same file, so one DEL is
  // enough. For JPEG, PNG and WEBP the .BMP and the .MON are two files and both are deleted. The
  // REN is issued even when the name stays the same, as with PHOTO.BMP. For a page, the first
  // temporary is called HTM.TMP whatever the document's name; only the second, which DOCPAK reads,
  // carries the shortened base.
  check(
      "C:\\KIT\\FOLMA.EXE",
      {
          {"default",
           "c:\\doc\\memo.xyz",
           {"C:\\DOC\\MEMO.XYZ"},
           {"C:\\KIT\\NKF <C:\\DOC\\MEMO.XYZ >C:\\DOC\\MEMO.TMP", "C:\\KIT\\DOCPAK /0 C:\\DOC\\MEMO.TMP >NUL",
            "DEL C:\\DOC\\MEMO.TMP >NUL"}},
          {"default, long base name",
           "C:\\DOC\\README1ST.DOC",
           {},
           {"C:\\KIT\\NKF <C:\\DOC\\README1ST.DOC >C:\\DOC\\README.TMP",
            "C:\\KIT\\DOCPAK /0 C:\\DOC\\README.TMP >NUL", "DEL C:\\DOC\\README.TMP >NUL"}},
          {"text, base of six", "C:\\DOC\\LETTER.TXT", {}, {"C:\\KIT\\DOCPAK C:\\DOC\\LETTER.TXT >NUL"}},
          {"text, base of eight",
           "C:\\DOC\\LETTERS1.TXT",
           {},
           {"COPY C:\\DOC\\LETTERS1.TXT C:\\DOC\\LETTER.TXT >NUL", "C:\\KIT\\DOCPAK C:\\DOC\\LETTER.TXT >NUL",
            "DEL C:\\DOC\\LETTER.TXT >NUL"}},
          {"text, base of seven, extension TX",
           "NOTEPAD.TX",
           {},
           {"COPY NOTEPAD.TX NOTEPA.TX >NUL", "C:\\KIT\\DOCPAK NOTEPA.TX >NUL", "DEL NOTEPA.TX >NUL"}},
          {"timetable, base of eight, full name",
           "C:\\DOC\\TIMETBL8.TBL",
           {},
           {"C:\\KIT\\RAILPAK C:\\DOC\\TIMETBL8.TBL >NUL"}},
          {"html",
           "C:\\DOC\\HOMEPAGE.HTM",
           {},
           {"C:\\KIT\\NKF <C:\\DOC\\HOMEPAGE.HTM >C:\\DOC\\HTM.TMP",
            "C:\\KIT\\HTOX /C48 C:\\DOC\\HTM.TMP >C:\\DOC\\HOMEPA.TMP",
            "C:\\KIT\\DOCPAK /8 C:\\DOC\\HOMEPA.TMP >NUL", "DEL C:\\DOC\\HTM.TMP >NUL",
            "DEL C:\\DOC\\HOMEPA.TMP >NUL"}},
          {"bitmap",
           "C:\\DOC\\PIC.BMP",
           {},
           {"C:\\KIT\\MONOCUT C:\\DOC\\PIC.BMP /O C:\\DOC\\PIC.MON", "C:\\KIT\\PICPAK C:\\DOC\\PIC.MON >NUL",
            "DEL C:\\DOC\\PIC.MON >NUL"}},
          {"gif, base of seven",
           "C:\\DOC\\PICTURE.GIF",
           {},
           {"C:\\KIT\\PICLODE C:\\DOC\\PICTURE.GIF >NUL", "REN C:\\DOC\\PICTURE.BMP PICTUR.MON >NUL",
            "C:\\KIT\\MONOCUT /150 C:\\DOC\\PICTUR.MON /O", "C:\\KIT\\PICPAK C:\\DOC\\PICTUR.MON >NUL",
            "DEL C:\\DOC\\PICTUR.MON >NUL"}},
          {"jpeg, short base renames to itself",
           "C:\\DOC\\PHOTO.JPG",
           {},
           {"C:\\KIT\\PHOLODE C:\\DOC\\PHOTO.JPG >NUL", "REN C:\\DOC\\PHOTO.BMP PHOTO.BMP >NUL",
            "C:\\KIT\\MONOCUT C:\\DOC\\PHOTO.BMP /O C:\\DOC\\PHOTO.MON /H",
            "C:\\KIT\\PICPAK C:\\DOC\\PHOTO.MON >NUL", "DEL C:\\DOC\\PHOTO.BMP >NUL",
            "DEL C:\\DOC\\PHOTO.MON >NUL"}},
          {"jpeg, long base",
           "C:\\DOC\\HOLIDAYS.JPEG",
           {},
           {"C:\\KIT\\PHOLODE C:\\DOC\\HOLIDAYS.JPEG >NUL", "REN C:\\DOC\\HOLIDAYS.BMP HOLIDA.BMP >NUL",
            "C:\\KIT\\MONOCUT C:\\DOC\\HOLIDA.BMP /O C:\\DOC\\HOLIDA.MON /H",
            "C:\\KIT\\PICPAK C:\\DOC\\HOLIDA.MON >NUL", "DEL C:\\DOC\\HOLIDA.BMP >NUL",
            "DEL C:\\DOC\\HOLIDA.MON >NUL"}},
          // A drive prefix without a separator stays in N and S; REN is given
          // the new name without it, since it takes a bare name.
          {"gif, drive prefix without a separator",
           "c:sunset.gif",
           {},
           {"C:\\KIT\\PICLODE C:SUNSET.GIF >NUL", "REN C:SUNSET.BMP SUNS.MON >NUL",
            "C:\\KIT\\MONOCUT /150 C:SUNS.MON /O", "C:\\KIT\\PICPAK C:SUNS.MON >NUL", "DEL C:SUNS.MON >NUL"}},
          {"jpeg, drive prefix without a separator",
           "c:photo.jpg",
           {},
           {"C:\\KIT\\PHOLODE C:PHOTO.JPG >NUL", "REN C:PHOTO.BMP PHOT.BMP >NUL",
            "C:\\KIT\\MONOCUT C:PHOT.BMP /O C:PHOT.MON /H", "C:\\KIT\\PICPAK C:PHOT.MON >NUL",
            "DEL C:PHOT.BMP >NUL", "DEL C:PHOT.MON >NUL"}},
          {"add-in: nothing", "C:\\DOC\\MEMO00.ADI", {}, {}},
          {"one-character extension",
           "C:\\DOC\\MEMO.T",
           {},
           {"C:\\KIT\\NKF <C:\\DOC\\MEMO.T >C:\\DOC\\MEMO.TMP", "C:\\KIT\\DOCPAK /0 C:\\DOC\\MEMO.TMP >NUL",
            "DEL C:\\DOC\\MEMO.TMP >NUL"}},
          {"lone dot",
           "C:\\DOC\\MEMO.",
           {},
           {"C:\\KIT\\NKF <C:\\DOC\\MEMO. >C:\\DOC\\MEMO.TMP", "C:\\KIT\\DOCPAK /0 C:\\DOC\\MEMO.TMP >NUL",
            "DEL C:\\DOC\\MEMO.TMP >NUL"}},
          {"png: made one-bit at the threshold, as a bitmap",
           "C:\\DOC\\SHOT.PNG",
           {},
           {"C:\\KIT\\IMGLODE C:\\DOC\\SHOT.PNG >NUL", "REN C:\\DOC\\SHOT.BMP SHOT.BMP >NUL",
            "C:\\KIT\\MONOCUT C:\\DOC\\SHOT.BMP /O C:\\DOC\\SHOT.MON",
            "C:\\KIT\\PICPAK C:\\DOC\\SHOT.MON >NUL", "DEL C:\\DOC\\SHOT.BMP >NUL",
            "DEL C:\\DOC\\SHOT.MON >NUL"}},
          {"webp, long base: dithered, as a photo",
           "C:\\DOC\\HOLIDAYS.WEBP",
           {},
           {"C:\\KIT\\IMGLODE C:\\DOC\\HOLIDAYS.WEBP >NUL", "REN C:\\DOC\\HOLIDAYS.BMP HOLIDA.BMP >NUL",
            "C:\\KIT\\MONOCUT C:\\DOC\\HOLIDA.BMP /O C:\\DOC\\HOLIDA.MON /H",
            "C:\\KIT\\PICPAK C:\\DOC\\HOLIDA.MON >NUL", "DEL C:\\DOC\\HOLIDA.BMP >NUL",
            "DEL C:\\DOC\\HOLIDA.MON >NUL"}},
          {"pdf, long base: DOCTOX's text with its title for DOCPAK /8",
           "C:\\DOC\\TIMETABLE.PDF",
           {},
           {"C:\\KIT\\DOCTOX /C48 /P C:\\DOC\\TIMETA.BMP C:\\DOC\\TIMETABLE.PDF >C:\\DOC\\TIMETA.TMP",
            "C:\\KIT\\DOCPAK /8 C:\\DOC\\TIMETA.TMP >NUL", "DEL C:\\DOC\\TIMETA.TMP >NUL"}},
          {"markdown: DOCTOX /M lays it out, titled by its first heading",
           "C:\\DOC\\KYOTO.MD",
           {},
           {"C:\\KIT\\DOCTOX /C48 /M C:\\DOC\\KYOTO.MD >C:\\DOC\\KYOTO.TMP",
            "C:\\KIT\\DOCPAK /8 C:\\DOC\\KYOTO.TMP >NUL", "DEL C:\\DOC\\KYOTO.TMP >NUL"}},
      });
}

// A PDF whose pages hold no text: DOCTOX leaves the bitmap of its pages, and
// the recipe turns to the picture steps, which delete every temporary.
TEST(Recipes, APdfWithoutTextTurnsToThePictureSteps) {
  // An empty folder, so every temporary gets its usual name; SCANNED has seven characters and is
  // cut to SCANNE.
  FakeHost host;
  const PathPieces p = split_argument("C:\\KIT\\FOLMA.EXE", "C:\\DOC\\SCANNED.PDF");
  TemporaryNames names(&host);
  RecipePlan plan;
  std::string error;
  // Everything below reads the plan, which means nothing after a refusal, so the test stops here
  // if there is one.
  ASSERT_TRUE(
      recipe_commands(pick_recipe(".PDF"), p, describe_mime("application/pdf"), &names, &plan, &error))
      << error;
  // The choice falls right after the first step, the DOCTOX call that writes the text and is given
  // the bitmap's name with /P. If the bitmap is there, the DOCPAK step and its DEL are left out.
  EXPECT_EQ(plan.turn_after, 1u);
  EXPECT_EQ(plan.turn_file, "C:\\DOC\\SCANNE.BMP");
  // Because the turn skips the ordinary DEL of the text file, its own last step has to delete
  // SCANNE.TMP along with the two picture files.
  EXPECT_THAT(plan.turn_steps,
              ElementsAreArray({"C:\\KIT\\MONOCUT C:\\DOC\\SCANNE.BMP /O C:\\DOC\\SCANNE.MON /H /F",
                                "C:\\KIT\\PICPAK C:\\DOC\\SCANNE.MON >NUL", "DEL C:\\DOC\\SCANNE.BMP >NUL",
                                "DEL C:\\DOC\\SCANNE.MON >NUL", "DEL C:\\DOC\\SCANNE.TMP >NUL"}));
  // There is one cleanup list for both ways, so it names the text file, the bitmap and the .MON
  // file, whichever way the failed step was on.
  EXPECT_THAT(plan.cleanup, ElementsAreArray({"DEL C:\\DOC\\SCANNE.TMP >NUL", "DEL C:\\DOC\\SCANNE.BMP >NUL",
                                              "DEL C:\\DOC\\SCANNE.MON >NUL"}));
  // The file that PICPAK reads after the turn is the copy that stands for the PDF, so the add-ins
  // are titled after SCANNED.PDF and not after SCANNE.MON.
  EXPECT_EQ(plan.titled_file, "C:\\DOC\\SCANNE.MON");
  EXPECT_EQ(plan.document, "C:\\DOC\\SCANNED.PDF");
}

// A picture whose name holds several dots takes its recipe by its content; the
// converters name their bitmap after the name's last dot, and the recipe renames
// that bitmap.
TEST(Recipes, PicturesWhoseNamesHoldSeveralDots) {
  // The short name ends at the first dot, but the converter replaces only what follows the last
  // one: TRIP.2024.JPG gives TRIP.2024.BMP, which REN turns into TRIP.BMP. In the PNG case the
  // user already owns SHOT.V2.BMP, so the converter is given a copy, SHOT~1.V2.PNG, and writes
  // SHOT~1.V2.BMP instead; the number goes before the first dot, and the copy is deleted last.
  const struct {
    const char* mime;
    RecipeCase c;
  } cases[] = {
      {"image/jpeg",
       {"jpeg",
        "C:\\DOC\\TRIP.2024.JPG",
        {},
        {"C:\\KIT\\PHOLODE C:\\DOC\\TRIP.2024.JPG >NUL", "REN C:\\DOC\\TRIP.2024.BMP TRIP.BMP >NUL",
         "C:\\KIT\\MONOCUT C:\\DOC\\TRIP.BMP /O C:\\DOC\\TRIP.MON /H",
         "C:\\KIT\\PICPAK C:\\DOC\\TRIP.MON >NUL", "DEL C:\\DOC\\TRIP.BMP >NUL",
         "DEL C:\\DOC\\TRIP.MON >NUL"}}},
      {"image/gif",
       {"gif",
        "C:\\DOC\\SUN.SET.GIF",
        {},
        {"C:\\KIT\\PICLODE C:\\DOC\\SUN.SET.GIF >NUL", "REN C:\\DOC\\SUN.SET.BMP SUN.MON >NUL",
         "C:\\KIT\\MONOCUT /150 C:\\DOC\\SUN.MON /O", "C:\\KIT\\PICPAK C:\\DOC\\SUN.MON >NUL",
         "DEL C:\\DOC\\SUN.MON >NUL"}}},
      {"image/png",
       {"png, a user's file under the bitmap's name",
        "C:\\DOC\\SHOT.V2.PNG",
        {"C:\\DOC\\SHOT.V2.BMP"},
        {"COPY C:\\DOC\\SHOT.V2.PNG C:\\DOC\\SHOT~1.V2.PNG >NUL",
         "C:\\KIT\\IMGLODE C:\\DOC\\SHOT~1.V2.PNG >NUL", "REN C:\\DOC\\SHOT~1.V2.BMP SHOT.BMP >NUL",
         "C:\\KIT\\MONOCUT C:\\DOC\\SHOT.BMP /O C:\\DOC\\SHOT.MON", "C:\\KIT\\PICPAK C:\\DOC\\SHOT.MON >NUL",
         "DEL C:\\DOC\\SHOT.BMP >NUL", "DEL C:\\DOC\\SHOT.MON >NUL", "DEL C:\\DOC\\SHOT~1.V2.PNG >NUL"}}},
  };
  // The plan is built here and not through plan_for, which would pick the recipe by the extension.
  for (const auto& [mime, c] : cases) {
    SCOPED_TRACE(c.what);
    const Content content = describe_mime(mime);
    const RecipeEntry* recipe = recipe_by_content(content);
    // The lookup gives null when no recipe takes the content, and the pointer is dereferenced
    // below.
    ASSERT_NE(recipe, nullptr);
    FakeHost host;
    for (const std::string& f : c.on_disk) host.files.insert(dos::ascii_upper(f));
    const PathPieces p = split_argument("C:\\KIT\\FOLMA.EXE", c.argument);
    TemporaryNames names(&host);
    RecipePlan plan;
    std::string error;
    ASSERT_TRUE(recipe_commands(*recipe, p, content, &names, &plan, &error)) << error;
    EXPECT_THAT(plan.steps, ElementsAreArray(c.expected));
  }
}

// A recipe neither overwrites nor deletes a file that lies under one of its
// usual temporary names: it takes another free name, keeping the base that the
// add-ins are named after.
TEST(Recipes, TemporaryNamesStepAroundTheUsersFiles) {
  // Two ways of stepping aside appear here. A temporary that the recipe names itself gets a digit
  // at the end of its extension: MEMO.TMP, then MEMO.TM1, then MEMO.TM2. A decoder picks its
  // bitmap's name from its input, so there the input is copied under a numbered base, and both the
  // copy and its bitmap must be free: PHOTO~1.GIF and PHOTO~2.BMP are taken, so the copy is
  // PHOTO~3.GIF. Names already given out count as taken before any file exists, which is why
  // HTM.HTML uses HTM.TMP and HTM.TM1.
  check("C:\\KIT\\FOLMA.EXE",
        {
            {"LETTER.TXT beside LETTERS1.TXT",
             "C:\\DOC\\LETTERS1.TXT",
             {"c:\\doc\\letter.txt"},
             {"COPY C:\\DOC\\LETTERS1.TXT C:\\DOC\\LETTER.TX1 >NUL",
              "C:\\KIT\\DOCPAK C:\\DOC\\LETTER.TX1 >NUL", "DEL C:\\DOC\\LETTER.TX1 >NUL"}},
            {"MEMO.TMP and MEMO.TM1 of the user's",
             "C:\\DOC\\MEMO.XYZ",
             {"C:\\DOC\\MEMO.TMP", "C:\\DOC\\MEMO.TM1"},
             {"C:\\KIT\\NKF <C:\\DOC\\MEMO.XYZ >C:\\DOC\\MEMO.TM2",
              "C:\\KIT\\DOCPAK /0 C:\\DOC\\MEMO.TM2 >NUL", "DEL C:\\DOC\\MEMO.TM2 >NUL"}},
            {"the input itself lies under the temporary name",
             "C:\\DOC\\MEMO.TMP",
             {"C:\\DOC\\MEMO.TMP"},
             {"C:\\KIT\\NKF <C:\\DOC\\MEMO.TMP >C:\\DOC\\MEMO.TM1",
              "C:\\KIT\\DOCPAK /0 C:\\DOC\\MEMO.TM1 >NUL", "DEL C:\\DOC\\MEMO.TM1 >NUL"}},
            {"HTM.TMP beside the page",
             "C:\\DOC\\PAGE.HTM",
             {"C:\\DOC\\htm.tmp"},
             {"C:\\KIT\\NKF <C:\\DOC\\PAGE.HTM >C:\\DOC\\HTM.TM1",
              "C:\\KIT\\HTOX /C48 C:\\DOC\\HTM.TM1 >C:\\DOC\\PAGE.TMP",
              "C:\\KIT\\DOCPAK /8 C:\\DOC\\PAGE.TMP >NUL", "DEL C:\\DOC\\HTM.TM1 >NUL",
              "DEL C:\\DOC\\PAGE.TMP >NUL"}},
            {"an HTM.TMP in the current directory is not the recipe's business",
             "C:\\DOC\\PAGE.HTM",
             {"HTM.TMP"},
             {"C:\\KIT\\NKF <C:\\DOC\\PAGE.HTM >C:\\DOC\\HTM.TMP",
              "C:\\KIT\\HTOX /C48 C:\\DOC\\HTM.TMP >C:\\DOC\\PAGE.TMP",
              "C:\\KIT\\DOCPAK /8 C:\\DOC\\PAGE.TMP >NUL", "DEL C:\\DOC\\HTM.TMP >NUL",
              "DEL C:\\DOC\\PAGE.TMP >NUL"}},
            {"HTML named HTM: its two temporaries differ",
             "HTM.HTML",
             {},
             {"C:\\KIT\\NKF <HTM.HTML >HTM.TMP", "C:\\KIT\\HTOX /C48 HTM.TMP >HTM.TM1",
              "C:\\KIT\\DOCPAK /8 HTM.TM1 >NUL", "DEL HTM.TMP >NUL", "DEL HTM.TM1 >NUL"}},
            {"MEMO.MON of the user's",
             "C:\\DOC\\MEMO.BMP",
             {"C:\\DOC\\MEMO.MON"},
             {"C:\\KIT\\MONOCUT C:\\DOC\\MEMO.BMP /O C:\\DOC\\MEMO.MO1",
              "C:\\KIT\\PICPAK C:\\DOC\\MEMO.MO1 >NUL", "DEL C:\\DOC\\MEMO.MO1 >NUL"}},
            {"PHOTO.BMP beside PHOTO.GIF",
             "C:\\DOC\\PHOTO.GIF",
             {"C:\\DOC\\PHOTO.BMP"},
             {"COPY C:\\DOC\\PHOTO.GIF C:\\DOC\\PHOTO~1.GIF >NUL",
              "C:\\KIT\\PICLODE C:\\DOC\\PHOTO~1.GIF >NUL", "REN C:\\DOC\\PHOTO~1.BMP PHOTO.MON >NUL",
              "C:\\KIT\\MONOCUT /150 C:\\DOC\\PHOTO.MON /O", "C:\\KIT\\PICPAK C:\\DOC\\PHOTO.MON >NUL",
              "DEL C:\\DOC\\PHOTO.MON >NUL", "DEL C:\\DOC\\PHOTO~1.GIF >NUL"}},
            {"PHOTO.BMP beside PHOTO.JPG",
             "C:\\DOC\\PHOTO.JPG",
             {"C:\\DOC\\PHOTO.BMP"},
             {"COPY C:\\DOC\\PHOTO.JPG C:\\DOC\\PHOTO~1.JPG >NUL",
              "C:\\KIT\\PHOLODE C:\\DOC\\PHOTO~1.JPG >NUL", "REN C:\\DOC\\PHOTO~1.BMP PHOTO.BM1 >NUL",
              "C:\\KIT\\MONOCUT C:\\DOC\\PHOTO.BM1 /O C:\\DOC\\PHOTO.MON /H",
              "C:\\KIT\\PICPAK C:\\DOC\\PHOTO.MON >NUL", "DEL C:\\DOC\\PHOTO.BM1 >NUL",
              "DEL C:\\DOC\\PHOTO.MON >NUL", "DEL C:\\DOC\\PHOTO~1.JPG >NUL"}},
            {"the copy's own names are taken too",
             "C:\\DOC\\PHOTO.GIF",
             {"C:\\DOC\\PHOTO.BMP", "C:\\DOC\\PHOTO~1.GIF", "C:\\DOC\\PHOTO~2.BMP"},
             {"COPY C:\\DOC\\PHOTO.GIF C:\\DOC\\PHOTO~3.GIF >NUL",
              "C:\\KIT\\PICLODE C:\\DOC\\PHOTO~3.GIF >NUL", "REN C:\\DOC\\PHOTO~3.BMP PHOTO.MON >NUL",
              "C:\\KIT\\MONOCUT /150 C:\\DOC\\PHOTO.MON /O", "C:\\KIT\\PICPAK C:\\DOC\\PHOTO.MON >NUL",
              "DEL C:\\DOC\\PHOTO.MON >NUL", "DEL C:\\DOC\\PHOTO~3.GIF >NUL"}},
            {"short-name bitmap of the user's beside a long JPEG",
             "C:\\DOC\\HOLIDAYS.JPG",
             {"C:\\DOC\\HOLIDA.BMP", "C:\\DOC\\HOLIDA.MON"},
             {"C:\\KIT\\PHOLODE C:\\DOC\\HOLIDAYS.JPG >NUL", "REN C:\\DOC\\HOLIDAYS.BMP HOLIDA.BM1 >NUL",
              "C:\\KIT\\MONOCUT C:\\DOC\\HOLIDA.BM1 /O C:\\DOC\\HOLIDA.MO1 /H",
              "C:\\KIT\\PICPAK C:\\DOC\\HOLIDA.MO1 >NUL", "DEL C:\\DOC\\HOLIDA.BM1 >NUL",
              "DEL C:\\DOC\\HOLIDA.MO1 >NUL"}},
        });
}

// A text in another code than Shift-JIS goes through NKF into the copy that
// DOCPAK reads, which keeps the input's extension where that name is free.
TEST(Recipes, TextInAnotherCodeGoesThroughNkf) {
  // Plain text not known to be Shift-JIS, unlike the content commands_for supplies.
  Content utf8 = describe_mime("text/plain");
  // Even a short base needs a temporary here, since NKF cannot write over the file it reads. The
  // input is on the fake disk, so MEMO.TXT is taken and the output becomes MEMO.TX1; ITINERARY.TXT
  // is cut to ITINER.TXT, which is free and keeps its extension.
  for (const RecipeCase& c : std::vector<RecipeCase>{
           {"base of six",
            "C:\\DOC\\MEMO.TXT",
            {"C:\\DOC\\MEMO.TXT"},
            {"C:\\KIT\\NKF <C:\\DOC\\MEMO.TXT >C:\\DOC\\MEMO.TX1", "C:\\KIT\\DOCPAK C:\\DOC\\MEMO.TX1 >NUL",
             "DEL C:\\DOC\\MEMO.TX1 >NUL"}},
           {"base of nine",
            "C:\\DOC\\ITINERARY.TXT",
            {"C:\\DOC\\ITINERARY.TXT"},
            {"C:\\KIT\\NKF <C:\\DOC\\ITINERARY.TXT >C:\\DOC\\ITINER.TXT",
             "C:\\KIT\\DOCPAK C:\\DOC\\ITINER.TXT >NUL", "DEL C:\\DOC\\ITINER.TXT >NUL"}},
       }) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_THAT(plan_for("C:\\KIT\\FOLMA.EXE", c, utf8, &error).steps, ElementsAreArray(c.expected));
  }
}

// What a failed step leaves to delete: every temporary of the recipe, never
// the input.
TEST(Recipes, CleanupNamesEveryTemporary) {
  // The list can be longer than the DEL lines among the steps. For HOLIDAYS.JPG it also names
  // HOLIDAYS.BMP, which REN normally moves away but which stays behind if REN itself fails. It is
  // empty for MEMO.TXT and TOKYO.TBL, whose packers read the document directly.
  const struct {
    const char* argument;
    std::vector<std::string> cleanup;
  } cases[] = {
      {"C:\\D\\MEMO.XYZ", {"DEL C:\\D\\MEMO.TMP >NUL"}},
      {"C:\\D\\MEMO.TXT", {}},
      {"C:\\D\\LETTERS1.TXT", {"DEL C:\\D\\LETTER.TXT >NUL"}},
      {"C:\\D\\PAGE.HTM", {"DEL C:\\D\\HTM.TMP >NUL", "DEL C:\\D\\PAGE.TMP >NUL"}},
      {"C:\\D\\HOLIDAYS.JPG",
       {"DEL C:\\D\\HOLIDAYS.BMP >NUL", "DEL C:\\D\\HOLIDA.BMP >NUL", "DEL C:\\D\\HOLIDA.MON >NUL"}},
      {"C:\\D\\PICTURE.GIF", {"DEL C:\\D\\PICTURE.BMP >NUL", "DEL C:\\D\\PICTUR.MON >NUL"}},
      {"C:\\D\\TOKYO.TBL", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    std::string error;
    // Only the argument matters here: the folder is empty and the expected steps are not looked
    // at.
    const RecipeCase rc{"", c.argument, {}, {}};
    EXPECT_THAT(plan_for("C:\\KIT\\FOLMA.EXE", rc, shift_jis_text(), &error).cleanup,
                ElementsAreArray(c.cleanup));
  }
}

// Each name is quoted only when it needs it, and on its own, so a redirection sign stays outside
// the quotes.
TEST(Recipes, NamesWithSpecialCharactersStayOneWord) {
  // The program's folder and name share one pair of quotes; quoting the folder alone or not at all
  // would split the command at the blank.
  check("/opt/my kit/FOLMA", {
                                 {"blank in the program directory and the name",
                                  "/home/u/My Docs/a b.txt",
                                  {},
                                  {"\"/OPT/MY KIT/DOCPAK\" \"/HOME/U/MY DOCS/A B.TXT\" >NUL"}},
                             });
  check("/kit/FOLMA",
        {
            {"& and ; are ordinary",
             "/d/a&b;c.xyz",
             {},
             {"/KIT/NKF </D/A&B;C.XYZ >/D/A&B;C.TMP", "/KIT/DOCPAK /0 /D/A&B;C.TMP >NUL",
              "DEL /D/A&B;C.TMP >NUL"}},
            {"> is quoted", "/d/x>y.txt", {}, {"/KIT/DOCPAK \"/D/X>Y.TXT\" >NUL"}},
            {"wildcards stand for themselves",
             "/d/*.*",
             {},
             {"/KIT/NKF <\"/D/*.*\" >\"/D/*.TMP\"", "/KIT/DOCPAK /0 \"/D/*.TMP\" >NUL",
              "DEL \"/D/*.TMP\" >NUL"}},
            {"the REN target is quoted on its own",
             "/d/my pic.gif",
             {},
             {"/KIT/PICLODE \"/D/MY PIC.GIF\" >NUL", "REN \"/D/MY PIC.BMP\" \"MY PIC.MON\" >NUL",
              "/KIT/MONOCUT /150 \"/D/MY PIC.MON\" /O", "/KIT/PICPAK \"/D/MY PIC.MON\" >NUL",
              "DEL \"/D/MY PIC.MON\" >NUL"}},
        });
}

// A double quote or a line break inside a name has no quoted form on a command line, so
// recipe_commands refuses the document as a whole.
TEST(Recipes, NameThatCannotBeQuotedRunsNothing) {
  for (const char* argument : {"/d/say \"hi\".txt", "/d/line\nbreak.gif"}) {
    std::string error;
    const RecipeCase c{"refused", argument, {}, {}};
    // Exactly one element must be there, which also proves that the refused recipe left no step in
    // the plan.
    EXPECT_THAT(commands_for("/kit/FOLMA", c, &error), ElementsAreArray({"refused"}));
    EXPECT_THAT(error, ::testing::HasSubstr("cannot use a name"));
  }
}

}  // namespace
}  // namespace batch
