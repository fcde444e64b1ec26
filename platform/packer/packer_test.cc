// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/packer/packer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>

#include "src/dos/made_files.h"
#include "src/dos/scratch_directory.h"
#include "tests/support/test_files.h"
#include "src/addin/addin_format.h"
#include "platform/packer/templates.h"

namespace packer {
namespace {

using kit_test::Bytes;

// Runs the packer in-process against real files in a scratch directory. SetUp builds a timetable
// template in memory, alters one byte and saves it as TOKYO. pack() then hands the given answers
// to run() as standard input and returns its exit status, and the tests look at TOKYO.adi and the
// text in err_. Both output streams belong to the fixture and keep growing over repeated pack()
// calls in one test.
class PackerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(make_template(addin::kTimetableTemplate, &image_, &error));
    // 3276 is where the third timetable region starts, well past the region table (24 + 8 * 3 =
    // 48), so the header still reads as valid while the payload differs from a plain template.
    image_[3276] = 0x12;
    kit_test::write_file(dir_ / "TOKYO", image_);
  }

  int pack(const std::string& answers) {
    std::istringstream in(answers);
    return run(std::vector<std::string>{dir_ / "TOKYO"}, in, out_, err_);
  }

  dos::ScratchDirectory dir_;
  Bytes image_;
  std::ostringstream out_, err_;
};

TEST_F(PackerTest, WrapsTheImageWithTheAnswers) {
  ASSERT_EQ(pack("Central line\r\nrtrain\r\nadi\r\ny\r\n"), 0) << err_.str();
  Bytes bytes = kit_test::read_bytes(dir_ / "TOKYO.adi");
  addin::AddIn a;
  std::string error;
  ASSERT_TRUE(addin::verify_addin(bytes, &a, &error)) << error;
  EXPECT_EQ(a.title, "Central line");
  EXPECT_EQ(a.viewer, "rtrain");
  EXPECT_EQ(Bytes(a.payload.begin(), a.payload.end()), image_);
  EXPECT_EQ(err_.str(), "");
}

TEST_F(PackerTest, RefusalsLeaveNoAddIn) {
  // Each case stops at a different check in run(). The extension is checked before the
  // confirmation, so the "n" case needs a good extension to get as far as its own message.
  const struct {
    const char* answers;
    const char* message;
  } cases[] = {
      {"T\r\ntxtread\r\nadi\r\ny\r\n", "is an image for rtrain, not for txtread"},
      {"T\r\nrtrain\r\nadi\r\nn\r\n", "not confirmed"},
      {"T\r\nrtrain\r\n", "the answers end before the extension"},
      {"T\r\nrtrain\r\n../x\r\ny\r\n", "is not an extension"},
  };
  for (const auto& c : cases) {
    // Without this, a message left by an earlier case could satisfy the search below.
    err_.str("");
    EXPECT_EQ(pack(c.answers), 1) << c.answers;
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
    EXPECT_FALSE(kit_test::exists(dir_ / "TOKYO.adi"));
  }
}

TEST_F(PackerTest, AnImageThatIsNotOneIsRefused) {
  kit_test::write_file(dir_ / "TOKYO", std::string("plain text"));
  EXPECT_EQ(pack("T\r\nrtrain\r\nadi\r\ny\r\n"), 1);
  EXPECT_NE(err_.str().find("not a viewer image"), std::string::npos);
  // With no image at all, run() fails at its first read, before it asks for the answers.
  std::filesystem::remove(dir_ / "TOKYO");
  EXPECT_EQ(pack("T\r\nrtrain\r\nadi\r\ny\r\n"), 1);
  EXPECT_FALSE(kit_test::exists(dir_ / "TOKYO.adi"));
}

// The run that asked for the add-in is told of it; when it cannot be, the
// add-in is not left for it to miss.
TEST_F(PackerTest, TellsTheRunOfItsAddIn) {
  // The second list lies in a folder that does not exist, so recording fails after the add-in is
  // written. TOKYO.adi is still there from the first case, so its absence afterwards shows that
  // run() deleted it.
  const struct {
    std::string list;
    int status;
  } cases[] = {{dir_ / "made", 0}, {dir_ / "no-such-folder/made", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    setenv(dos::kMadeFilesVariable, c.list.c_str(), 1);
    const int status = pack("Central line\r\nrtrain\r\nadi\r\ny\r\n");
    // Cleared before the checks, so that a failing ASSERT cannot leave the variable set for later
    // tests.
    unsetenv(dos::kMadeFilesVariable);
    EXPECT_EQ(status, c.status) << err_.str();
    EXPECT_EQ(kit_test::exists(dir_ / "TOKYO.adi"), c.status == 0);
    std::vector<dos::MadeFile> made;
    std::string error;
    ASSERT_TRUE(dos::read_made_files(c.list, &made, &error)) << error;
    EXPECT_EQ(made.size(), c.status == 0 ? 1u : 0u);
  }
}

}  // namespace
}  // namespace packer
