// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/creators/assembly.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "tests/support/fake_shell.h"
#include "src/dos/scratch_directory.h"
#include "tests/support/test_files.h"
#include "src/dos/run_folder.h"

namespace creators {
namespace {

using kit_test::Bytes;

// Runs assemble_addin on real files in scratch directories with a fake shell, then checks the
// outcome, the command lines, the messages and the files left behind. SetUp prepares a kit folder
// with a patterned template and a packer file, creates the run folder S and ties them together in
// env_. Tests go through assemble(), which patches one region, or call assemble_addin directly to
// vary the title line. shell_ gathers the lines of a whole test, so loops that assemble repeatedly
// clear them first.
class AssemblyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit_ = kit_dir_.path() + "/";
    // The values wrap at 256; as 31 is odd, 256 bytes in a row all differ, so a patch that lands
    // one byte off shows up in the comparison.
    for (std::size_t i = 0; i < template_.size(); ++i) template_[i] = static_cast<std::uint8_t>(i * 31);
    kit_test::write_file(kit_ + "DOCTT040.DAT", template_);
    kit_test::write_file(kit_ + "BASE.DAT", std::string("packer"));
    std::string error;
    ASSERT_TRUE(scratch_.create(&error)) << error;
    s_ = scratch_.path();
    // The values follow the member order of Context. The journal is left out and stays null, so
    // nothing is recorded here.
    env_ = {"/kit/DOCPAK", kit_, &scratch_, &shell_, &out_, &err_};
  }

  AddinOutcome assemble(const std::string& input, const Bytes& block) {
    // The region only refers to the block, so the caller's block must live until assemble_addin
    // returns.
    const RegionBytes region{2816, block};
    return assemble_addin(env_, kDocpak, input, "00", "MEMO.TXT -00", {&region, 1});
  }

  dos::ScratchDirectory kit_dir_, docs_;
  std::string kit_;
  dos::RunFolder scratch_;
  std::string s_;  // the run's scratch folder S, with its trailing "/"
  Bytes template_ = Bytes(template_length(kDocpak));
  FakeShell shell_;
  std::ostringstream out_, err_;
  Context env_;
};

// The scratch files lie in the run's own folder S; the kit folder is only read.
TEST_F(AssemblyTest, RunsTheSixCommandLinesAndLeavesOnlyTheAddIn) {
  const std::string d = docs_.path() + "/";
  // Filled with 'x' so that the patched bytes stand out from the template pattern.
  Bytes block(28000, 'x');
  ASSERT_EQ(assemble(d + "MEMO.TXT", block), AddinOutcome::made);
  // The order counts: the packer copy must exist before the run line names it, and the three
  // deletions may come only after that line has ended. MEMO.TXT is cut at its first dot and gets
  // the suffix 00, hence MEMO00.
  EXPECT_EQ(shell_.lines, (std::vector<std::string>{
                              "COPY " + kit_ + "DOCTT040.DAT " + d + "MEMO00 >NUL",
                              "COPY " + kit_ + "BASE.DAT " + s_ + "DOCPAK.COM >NUL",
                              s_ + "DOCPAK " + d + "MEMO00 <" + s_ + "R.--- >NUL",
                              "DEL " + s_ + "DOCPAK.COM >NUL",
                              "DEL " + s_ + "R.--- >NUL",
                              "DEL " + d + "MEMO00 >NUL",
                          }));
  // Two entries are the template and BASE.DAT, so no packer copy or answer file was left in the
  // kit folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(kit_), std::filesystem::directory_iterator()),
            2);
  // The title line is the first of four answers, and each answer ends with CR LF.
  EXPECT_EQ(shell_.answers, "MEMO.TXT -00\r\ntxtread\r\nadi\r\ny\r\n");
  Bytes expected = template_;
  // Only bytes 2816 to 30815 change; the rest of the add-in must still equal the template.
  std::copy(block.begin(), block.end(), expected.begin() + 2816);
  EXPECT_EQ(kit_test::read_bytes(d + "MEMO00.adi"), expected);
  EXPECT_FALSE(kit_test::exists(d + "MEMO00"));
  EXPECT_FALSE(kit_test::exists(kit_ + "R.---"));
  EXPECT_EQ(err_.str(), "");
}

TEST_F(AssemblyTest, NamesThatHoldBlanksAreQuotedAndLongNamesRunWhole) {
  // Each name stays below the 255 bytes that common file systems allow, while the two together
  // make a path of over 350 characters, so a line cut to a short buffer would show.
  const std::string dir = docs_.path() + "/my docs " + std::string(200, 'd');
  std::filesystem::create_directory(dir);
  ASSERT_EQ(assemble(dir + "/" + std::string(150, 'N') + ".TXT", Bytes(28000)), AddinOutcome::made)
      << err_.str();
  // The quotes enclose the whole path, with the suffix inside them.
  const std::string i = "\"" + dir + "/" + std::string(150, 'N') + "00\"";
  EXPECT_EQ(shell_.lines[0], "COPY " + kit_ + "DOCTT040.DAT " + i + " >NUL");
  EXPECT_EQ(shell_.lines[5], "DEL " + i + " >NUL");
  EXPECT_TRUE(kit_test::exists(dir + "/" + std::string(150, 'N') + "00.adi"));
}

TEST_F(AssemblyTest, ANameThatCannotBeQuotedStopsBeforeAnythingRuns) {
  // A double quote inside the name would end the quoted argument early.
  ASSERT_EQ(assemble(docs_ / "ME\"MO.TXT", Bytes(28000)), AddinOutcome::fatal);
  EXPECT_TRUE(shell_.lines.empty());
  EXPECT_NE(err_.str(), "");
}

TEST_F(AssemblyTest, ATitleLineHoldingALineEndStopsBeforeAnythingRuns) {
  // A file name can hold line ends; in the title line they would add answers of
  // their own, and the packer would write the extension they chose (MEMO00.txt).
  const char* titles[] = {"MEMO.x\ntxtread\ntxt\ny\n -00", "MEMO.x\r -00"};
  for (const char* title : titles) {
    SCOPED_TRACE(title);
    shell_.lines.clear();
    // Emptied for each title, so that the check for a single line end sees one message only.
    err_.str("");
    // The old add-in must survive: the title is refused before anything is deleted, unlike the
    // case of a missing template.
    kit_test::write_file(docs_ / "MEMO00.adi", std::string("old"));
    const Bytes block(28000);
    const RegionBytes region{2816, block};
    EXPECT_EQ(assemble_addin(env_, kDocpak, docs_ / "MEMO.TXT", "00", title, {&region, 1}),
              AddinOutcome::fatal);
    EXPECT_TRUE(shell_.lines.empty());
    EXPECT_FALSE(kit_test::exists(kit_ + "R.---"));
    EXPECT_TRUE(kit_test::exists(docs_ / "MEMO00.adi"));
    // The first line end is also the last character, so the message does not repeat those of the
    // title. An empty message would pass here too, but fails the next check.
    EXPECT_EQ(err_.str().find('\n'), err_.str().size() - 1) << err_.str();
    EXPECT_NE(err_.str().find("line end"), std::string::npos) << err_.str();
  }
}

TEST_F(AssemblyTest, AMissingTemplateEndsTheRunAfterTheOldAddInIsGone) {
  kit_test::write_file(docs_ / "MEMO00.adi", std::string("old"));
  std::filesystem::remove(kit_ + "DOCTT040.DAT");
  EXPECT_EQ(assemble(docs_ / "MEMO.TXT", Bytes(28000)), AddinOutcome::fatal);
  // The message names the copy, not the template: the failure shows when the copy is opened for
  // patching.
  EXPECT_EQ(err_.str(), docs_ / "MEMO00" + ":Can't fileopen.\n");
  EXPECT_FALSE(kit_test::exists(docs_ / "MEMO00.adi"));
  // The deletion is issued even though no copy came about, and no packer line follows a fatal
  // error.
  EXPECT_EQ(shell_.lines, (std::vector<std::string>{
                              "COPY " + kit_ + "DOCTT040.DAT " + docs_ / "MEMO00 >NUL",
                              "DEL " + docs_ / "MEMO00 >NUL",
                          }));
}

TEST_F(AssemblyTest, APackerThatLeavesNoAddInIsReported) {
  // If this file stayed, it could be taken for the result of the failed packer run.
  kit_test::write_file(docs_ / "MEMO00.adi", std::string("old"));
  shell_.packer_works = false;
  EXPECT_EQ(assemble(docs_ / "MEMO.TXT", Bytes(28000)), AddinOutcome::not_made);
  EXPECT_EQ(err_.str(), docs_ / "MEMO00.adi" + ":add-in not made.\n");
  EXPECT_EQ(shell_.lines.size(), 6u);  // the clean-up still runs
  EXPECT_FALSE(kit_test::exists(docs_ / "MEMO00"));
}

TEST_F(AssemblyTest, EveryCaseOfAnEarlierAddInIsDeleted) {
  // To DOS these are one file; a variant left behind would pass for the add-in
  // that the failing packer did not make.
  for (const char* name : {"MEMO00.adi", "MEMO00.ADI", "memo00.adi"}) {
    // Where the file system tells case apart these are three files; where it does not they are
    // one, and the checks below hold either way.
    kit_test::write_file(docs_ / name, std::string("old"));
  }
  shell_.packer_works = false;
  EXPECT_EQ(assemble(docs_ / "MEMO.TXT", Bytes(28000)), AddinOutcome::not_made);
  for (const char* name : {"MEMO00.adi", "MEMO00.ADI", "memo00.adi"}) {
    EXPECT_FALSE(kit_test::exists(docs_ / name)) << name;
  }
}

TEST_F(AssemblyTest, WithoutAPackerCopyTheRunLineIsNotRun) {
  // The run line would name the creator itself.
  std::filesystem::remove(kit_ + "BASE.DAT");
  EXPECT_EQ(assemble(docs_ / "MEMO.TXT", Bytes(28000)), AddinOutcome::not_made);
  // The usual six lines less the run line; the deletions are still issued.
  ASSERT_EQ(shell_.lines.size(), 5u);
  // Only the run line redirects its input, so " <" identifies it.
  for (const std::string& line : shell_.lines) EXPECT_EQ(line.find(" <"), std::string::npos) << line;
}

// A run that stops on an error takes its template copy with it.
TEST_F(AssemblyTest, AnAnswerFileThatCannotBeMadeEndsTheRunWithoutTheCopy) {
  // A directory under the answer file's name makes opening that file for writing fail.
  std::filesystem::create_directory(s_ + "R.---");
  EXPECT_EQ(assemble(docs_ / "MEMO.TXT", Bytes(28000)), AddinOutcome::fatal);
  EXPECT_EQ(err_.str(), s_ + "R.---:Can't fileopen.\n");
  EXPECT_FALSE(kit_test::exists(docs_ / "MEMO00"));
  std::filesystem::remove(s_ + "R.---");
}

// A file of the user's under the intermediate name (found case-blind, a link
// too) is neither overwritten nor deleted: the template copy takes a free name,
// and the add-in still gets its own.
TEST_F(AssemblyTest, AUserFileUnderTheIntermediateNameIsLeftAlone) {
  // taken lists the user's files, separated by blanks; copy is the first free name expected. With
  // both MEMO00~1 and memo00 taken, the number goes on to 2.
  struct Case {
    const char* taken;
    const char* copy;
  } cases[] = {{"memo00", "MEMO00~1"}, {"MEMO00", "MEMO00~1"}, {"MEMO00~1 memo00", "MEMO00~2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.taken);
    // A fresh directory for each case, so that files of one case do not occupy names in the next.
    dos::ScratchDirectory docs;
    const std::string d = docs.path() + "/";
    std::istringstream taken(c.taken);
    std::vector<std::string> names;
    for (std::string name; taken >> name;) {
      kit_test::write_file(d + name, std::string("the user's"));
      names.push_back(name);
    }
    shell_.lines.clear();
    ASSERT_EQ(assemble(d + "MEMO.TXT", Bytes(28000, 'x')), AddinOutcome::made) << err_.str();
    const std::string copy = d + c.copy;
    EXPECT_EQ(shell_.lines.front(), "COPY " + kit_ + "DOCTT040.DAT " + copy + " >NUL");
    // The packer names its result after the copy, such as MEMO00~1.adi, so a rename must come
    // last. REN takes the new name without a folder.
    EXPECT_EQ(shell_.lines.back(), "REN " + copy + ".adi MEMO00.adi >NUL");
    for (const std::string& name : names) {
      const std::string kept = "the user's";
      // The content is compared too, since a file that was overwritten would still exist.
      EXPECT_EQ(kit_test::read_bytes(d + name), Bytes(kept.begin(), kept.end())) << name;
    }
    EXPECT_TRUE(kit_test::exists(d + "MEMO00.adi"));
    EXPECT_FALSE(kit_test::exists(copy));
    EXPECT_FALSE(kit_test::exists(copy + ".adi"));
  }
}

}  // namespace
}  // namespace creators
