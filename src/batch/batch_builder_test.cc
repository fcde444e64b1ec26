#include "batch/batch_builder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "support/fake_batch_host.h"

namespace batch {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr char kBanner[] = "\nMulti Add-In creator for VESKAN\n";

struct Outcome {
  int status = -1;
  std::string err;
};

Outcome build(FakeHost* host, Variant variant, const std::vector<std::string>& args,
              std::vector<std::string> walk = {}) {
  BuilderSetup setup;
  setup.variant = variant;
  setup.program_path = "C:\\kit\\FOLMA.EXE";
  setup.walk = std::move(walk);
  std::ostringstream err;
  Outcome r;
  r.status = run_batch_builder(setup, args, host, host, &err);
  r.err = err.str();
  return r;
}

TEST(BatchBuilder, WithoutArgumentsBannerAndUsageWithTheFullPath) {
  for (Variant v : {Variant::folma, Variant::folma_tx}) {
    FakeHost host;
    const Outcome r = build(&host, v, {});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, std::string(kBanner) + "usage: C:\\kit\\FOLMA.EXE filename\n");
    EXPECT_THAT(host.lines, IsEmpty());
  }
}

TEST(BatchBuilder, ReadLineInCapitalsBeforeTheRecipe) {
  FakeHost host;
  const Outcome r = build(&host, Variant::folma, {"c:\\doc\\memo.txt", "x.adi"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, std::string(kBanner) + "\nread C:\\DOC\\MEMO.TXT\n\nread X.ADI\n");
  EXPECT_THAT(host.lines, ElementsAre("C:\\KIT\\DOCPAK C:\\DOC\\MEMO.TXT >NUL"));
}

TEST(BatchBuilder, DescentStartsTheSameProgramOnEveryEntry) {
  const struct {
    Variant variant;
    const char* argument;
    const char* line;
  } cases[] = {
      {Variant::folma, "c:\\docs", "C:\\KIT\\FOLMA C:\\DOCS\\*.*"},
      {Variant::folma_tx, "c:\\docs", "C:\\KIT\\FOLMA&TX C:\\DOCS\\*.*"},
      {Variant::folma, "c:\\docs\\", "C:\\KIT\\FOLMA C:\\DOCS\\\\*.*"},
      {Variant::folma, "/home/u/docs", "C:\\KIT\\FOLMA /HOME/U/DOCS\\*.*"},
      {Variant::folma, "/home/u/my docs", "C:\\KIT\\FOLMA \"/HOME/U/MY DOCS\"\\*.*"},
      {Variant::folma, "memo", "C:\\KIT\\FOLMA MEMO\\*.*"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    FakeHost host;
    const Outcome r = build(&host, c.variant, {c.argument});
    EXPECT_EQ(r.err, kBanner);  // no read line, no upload step
    EXPECT_THAT(host.lines, ElementsAre(c.line));
  }
}

TEST(BatchBuilder, DescentHandsOnTheChainAndNeverWalksADirectoryTwice) {
  FakeHost host;
  host.links["/T/LOOP"] = "/T";
  const Outcome r = build(&host, Variant::folma, {"/T/A", "/T/LOOP", "/T/B"}, {"/T"});
  EXPECT_THAT(host.lines, ElementsAre("C:\\KIT\\FOLMA /T/A\\*.*", "C:\\KIT\\FOLMA /T/B\\*.*"));
  EXPECT_THAT(host.chains, ElementsAre(ElementsAre("/T", "/T/A"), ElementsAre("/T", "/T/B")));
  EXPECT_EQ(r.err, std::string(kBanner) +
                       "/T/LOOP: leads back to a directory being walked; not walked again\n");

  FakeHost same;
  const Outcome s = build(&same, Variant::folma, {"./t"}, {"T"});
  EXPECT_THAT(same.lines, IsEmpty());
  EXPECT_THAT(s.err, HasSubstr("./T: leads back to a directory being walked"));
}

TEST(BatchBuilder, UploadStepAfterEveryFileOfFolmaTx) {
  FakeHost host;
  const Outcome r = build(&host, Variant::folma_tx, {"c:\\doc\\memo00.adi", "pic.bmp"});
  EXPECT_EQ(r.status, 0);
  EXPECT_THAT(host.lines,
              ElementsAre("C:\\KIT\\TELSO C:\\DOC\\*.ADI", "DEL C:\\DOC\\*.ADI >NUL",
                          "C:\\KIT\\MONOCUT PIC.BMP /O PIC.MON", "C:\\KIT\\PICPAK PIC.MON >NUL",
                          "DEL PIC.MON >NUL", "C:\\KIT\\TELSO *.ADI", "DEL *.ADI >NUL"));
}

TEST(BatchBuilder, FailedUploadKeepsTheAddIns) {
  FakeHost host;
  host.status_of["C:\\KIT\\TELSO \"C:\\MY DOC\\\"*.ADI"] = 1;
  host.addins_present = true;
  const Outcome r = build(&host, Variant::folma_tx, {"c:\\my doc\\memo00.adi"});
  EXPECT_EQ(r.status, 0);
  EXPECT_THAT(host.lines, ElementsAre("C:\\KIT\\TELSO \"C:\\MY DOC\\\"*.ADI"));
  EXPECT_THAT(r.err, HasSubstr("upload failed: add-ins kept in C:\\MY DOC\\\n"));

  // Nothing to keep, nothing said.
  FakeHost empty;
  empty.status_of["C:\\KIT\\TELSO *.ADI"] = 1;
  const Outcome e = build(&empty, Variant::folma_tx, {"x.adi"});
  EXPECT_THAT(empty.lines, ElementsAre("C:\\KIT\\TELSO *.ADI"));
  EXPECT_EQ(e.err, std::string(kBanner) + "\nread X.ADI\n");
}

TEST(BatchBuilder, RefusedNameIsReportedAndTheNextArgumentGoesOn) {
  FakeHost host;
  const Outcome r = build(&host, Variant::folma, {"bad\"name.txt", "good.txt"});
  EXPECT_EQ(r.status, 0);
  EXPECT_THAT(r.err, HasSubstr("\nread BAD\"NAME.TXT\ncannot use a name holding a double quote"));
  EXPECT_THAT(host.lines, ElementsAre("C:\\KIT\\DOCPAK GOOD.TXT >NUL"));
}

// An empty argument (a shell variable that was never set, say) would make the
// descent pattern "\*.*", the root of the whole disk: it is skipped instead.
TEST(BatchBuilder, EmptyArgumentIsSkippedNotTakenForTheRoot) {
  for (Variant v : {Variant::folma, Variant::folma_tx}) {
    FakeHost host;
    const Outcome r = build(&host, v, {"", "memo.txt"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, std::string(kBanner) + "empty argument: names no file or folder; skipped\n" +
                         "\nread MEMO.TXT\n");
    EXPECT_EQ(host.lines.front(), "C:\\KIT\\DOCPAK MEMO.TXT >NUL");
    EXPECT_TRUE(host.chains.empty());
  }
}

}  // namespace
}  // namespace batch
