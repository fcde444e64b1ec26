// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/launcher/launcher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "src/common/exit_status.h"
#include "src/dos/scratch_directory.h"

namespace launcher {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Records the lines instead of running them; a line that begins with a prefix
// of `statuses` ends with its status, the others with 0.
class Recorder final : public common::CommandRunner {
 public:
  using common::CommandRunner::run;
  int run(std::string_view line, std::span<const std::string> environment) override {
    commands.emplace_back(line);
    environments.emplace_back(environment.begin(), environment.end());
    for (const auto& [prefix, status] : statuses) {
      if (line.substr(0, prefix.size()) == prefix) return status;
    }
    return 0;
  }
  std::vector<std::string> commands;
  std::vector<std::vector<std::string>> environments;
  std::map<std::string, int> statuses;
};

// A kit directory of its own per test, and a host that records what TELSO does
// instead of running it.
class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch_.path().empty());
    set_program_directory(dir_.string() + "/");
  }

  // The cases below keep the scratch folder S in the program directory P, where
  // the lines show it as P; ScratchFolderIsNotTheKit keeps them apart.
  void set_program_directory(const std::string& p) {
    host_.program_directory = p;
    host_.scratch_directory = p;
    host_.program_path = p + "TELSO";
    host_.runner = &recorder_;
    host_.report = [this](std::string_view line) { messages_.emplace_back(line); };
  }

  std::string p() const { return host_.program_directory; }

  dos::ScratchDirectory scratch_;
  const fs::path dir_ = scratch_.path();
  Host host_;
  Recorder recorder_;
  std::vector<std::string>& commands_ = recorder_.commands;
  std::vector<std::string> messages_;
  // Exit status of the commands that begin with a prefix; 0 for the others.
  std::map<std::string, int>& statuses_ = recorder_.statuses;
};

TEST_F(LauncherTest, WithoutArgumentShowsUsageAndLeavesConfigurationAlone) {
  std::ofstream(dir_ / "TELSO.SYS") << "old";
  EXPECT_EQ(run_launcher({}, host_), common::kStatusFailed);
  EXPECT_EQ(messages_, std::vector<std::string>{"usage: " + p() + "TELSO filename"});
  EXPECT_TRUE(commands_.empty());
  EXPECT_EQ(read_file(dir_ / "TELSO.SYS"), "old");
}

TEST_F(LauncherTest, WritesConfigurationOnceAndRunsOneCyclePerFileInOrder) {
  std::ofstream(dir_ / "TELSO.SYS") << "DEVICE=OTHER.SYS\r\nREM a longer file than the new one\r\n";
  EXPECT_EQ(run_launcher({"c:\\doc\\a.adi", "B.ADI"}, host_), common::kStatusDone);
  EXPECT_EQ(read_file(dir_ / "TELSO.SYS"), "DEVICE=" + p() + "KOMDRV.EXE /b9600 /fr\r\n");
  const std::vector<std::string> expected = {
      "ADDDRV " + p() + "TELSO.SYS >NUL", p() + "TELSOP c:\\doc\\a.adi", "DELDRV >NUL",
      "ADDDRV " + p() + "TELSO.SYS >NUL", p() + "TELSOP B.ADI",          "DELDRV >NUL",
  };
  EXPECT_EQ(commands_, expected);
  EXPECT_TRUE(messages_.empty());
}

// A file whose name begins with "-" reaches TELSOP with the current folder in
// front, so that it is never read as an option; an empty name is not sent.
TEST_F(LauncherTest, FileIsNeverHandedOnAsAnOption) {
  EXPECT_EQ(run_launcher({"-hello.adi", "-h", "", "docs/-x.adi"}, host_), common::kStatusUploadFailed);
  const std::vector<std::string> uploads = {commands_[1], commands_[4], commands_[7]};
  EXPECT_EQ(uploads, (std::vector<std::string>{p() + "TELSOP .\\-hello.adi", p() + "TELSOP .\\-h",
                                               p() + "TELSOP docs/-x.adi"}));
  EXPECT_EQ(commands_.size(), 9u);
  EXPECT_EQ(messages_, std::vector<std::string>{"empty argument: names no file; not sent"});
}

// The pattern reaches TELSOP as it is: quoted, so that TELSOP does not expand
// it a second time.
TEST_F(LauncherTest, UnmatchedPatternIsOneCycleWithThePatternItself) {
  EXPECT_EQ(run_launcher({"DOCS\\*.ADI"}, host_), common::kStatusDone);
  ASSERT_EQ(commands_.size(), 3u);
  EXPECT_EQ(commands_[1], p() + "TELSOP \"DOCS\\*.ADI\"");
}

// The first failure of the link (a driver that did not load, an upload that
// failed) ends the sending with one line: what happened, how many were sent
// and kept, what to check. The driver of a failed upload is still unloaded.
TEST_F(LauncherTest, TheFirstFailureOfTheLinkEndsTheSending) {
  const std::string driver_line =
      "sending stopped: the serial link driver KOMDRV.EXE did not load (the line above says why); ";
  const std::string driver_check = "check KOMDRV_PORT and that the cable's adapter is plugged in";
  const std::string organiser_check = "check that the organiser is on and set to receive an add-in, and the cable";
  struct Case {
    const char* name;
    std::map<std::string, int> statuses;
    int expected;
    std::size_t commands;
    std::string message;
    std::vector<std::string> confirmed;  // the files recorded as on the organiser
  };
  const Case cases[] = {
      {"all succeed", {}, common::kStatusDone, 9, "", {"a.adi", "b.adi", "c.adi"}},
      {"the first upload fails", {{"@TELSOP a.adi", 3}}, common::kStatusUploadFailed, 3,
       "sending stopped: a.adi did not reach the organiser (the lines above say why); 0 sent, 3 not sent, "
       "kept for the next run; " + organiser_check, {}},
      {"a short write in the second upload", {{"@TELSOP b.adi", 2}}, common::kStatusUploadFailed, 6,
       "sending stopped: b.adi did not reach the organiser (the lines above say why); 1 sent, 2 not sent, "
       "kept for the next run; " + organiser_check, {"a.adi"}},
      {"no command processor", {{"@TELSOP", 127}}, common::kStatusUploadFailed, 3,
       "sending stopped: a.adi did not reach the organiser (the lines above say why); 0 sent, 3 not sent, "
       "kept for the next run; " + organiser_check, {}},
      {"the driver does not load", {{"ADDDRV", 1}}, common::kStatusUploadFailed, 1,
       driver_line + "0 sent, 3 not sent, kept for the next run; " + driver_check, {}},
      {"the unload fails, the uploads succeed", {{"DELDRV", 1}}, common::kStatusDone, 9, "",
       {"a.adi", "b.adi", "c.adi"}},
  };
  std::vector<std::string> confirmed;
  host_.confirmed = [&](const std::string& file) { confirmed.push_back(file); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    commands_.clear();
    statuses_.clear();
    messages_.clear();
    confirmed.clear();
    for (const auto& [prefix, status] : c.statuses) {
      statuses_[prefix[0] == '@' ? p() + (prefix.c_str() + 1) : prefix] = status;
    }
    EXPECT_EQ(run_launcher({"a.adi", "b.adi", "c.adi"}, host_), c.expected);
    EXPECT_EQ(commands_.size(), c.commands);
    if (!commands_.empty() && commands_.size() % 3 == 0) {
      EXPECT_EQ(commands_.back(), "DELDRV >NUL");
    }
    EXPECT_EQ(messages_, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    EXPECT_EQ(confirmed, c.confirmed);
  }
}

// Ctrl-C as an upload ends stops the run, status 3, with the driver
// unloaded; the file that upload delivered is recorded as on the organiser.
TEST_F(LauncherTest, CtrlCAfterAnUploadKeepsItsFileRecorded) {
  std::vector<std::string> confirmed;
  host_.confirmed = [&](const std::string& file) { confirmed.push_back(file); };
  host_.interrupted = [&] { return commands_.size() >= 2; };  // from the first upload on
  EXPECT_EQ(run_launcher({"a.adi", "b.adi"}, host_), common::kStatusUploadFailed);
  EXPECT_EQ(confirmed, std::vector<std::string>{"a.adi"});
  ASSERT_EQ(commands_.size(), 3u);
  EXPECT_EQ(commands_.back(), "DELDRV >NUL");
}

// Every command learns the run, so that TELSOP takes only the driver this run
// loaded; without a run, none is handed on.
TEST_F(LauncherTest, EveryCommandCarriesTheRun) {
  host_.run = "telso-run-7";
  EXPECT_EQ(run_launcher({"a.adi"}, host_), common::kStatusDone);
  ASSERT_EQ(recorder_.environments.size(), 3u);
  for (const auto& environment : recorder_.environments) {
    EXPECT_EQ(environment, std::vector<std::string>{"KIT_DRIVER_RUN=telso-run-7"});
  }
  recorder_.environments.clear();
  host_.run.clear();
  EXPECT_EQ(run_launcher({"a.adi"}, host_), common::kStatusDone);
  for (const auto& environment : recorder_.environments) EXPECT_TRUE(environment.empty());
}

TEST_F(LauncherTest, EmptyProgramDirectoryWritesInTheCurrentDirectory) {
  const fs::path before = fs::current_path();
  fs::current_path(dir_);
  set_program_directory("");
  const int status = run_launcher({"a.adi"}, host_);
  const std::string configuration = read_file(dir_ / "TELSO.SYS");
  fs::current_path(before);
  EXPECT_EQ(status, common::kStatusDone);
  EXPECT_EQ(configuration, "DEVICE=KOMDRV.EXE /b9600 /fr\r\n");
  EXPECT_EQ(commands_, (std::vector<std::string>{"ADDDRV TELSO.SYS >NUL", "TELSOP a.adi", "DELDRV >NUL"}));
}

TEST_F(LauncherTest, ProgramDirectoryWithBlankIsQuotedAsOneWord) {
  fs::create_directories(dir_ / "my kit");
  set_program_directory((dir_ / "my kit").string() + "/");
  EXPECT_EQ(run_launcher({"my file.adi"}, host_), common::kStatusDone);
  EXPECT_EQ(read_file(dir_ / "my kit" / "TELSO.SYS"), "DEVICE=\"" + p() + "KOMDRV.EXE\" /b9600 /fr\r\n");
  EXPECT_EQ(commands_, (std::vector<std::string>{"ADDDRV \"" + p() + "TELSO.SYS\" >NUL",
                                                 "\"" + p() + "TELSOP\" \"my file.adi\"", "DELDRV >NUL"}));
}

// Paths are not cut at 255 characters: the driver's path and every command
// carry the whole program directory and file name.
TEST_F(LauncherTest, LongPathsArePassedWhole) {
  fs::path deep = dir_;
  for (int i = 0; i < 4; ++i) deep /= std::string(100, static_cast<char>('a' + i));
  fs::create_directories(deep);
  set_program_directory(deep.string() + "/");
  const std::string file = deep.string() + "/" + std::string(200, 'f') + ".adi";
  EXPECT_EQ(run_launcher({file}, host_), common::kStatusDone);
  EXPECT_EQ(read_file(deep / "TELSO.SYS"), "DEVICE=" + p() + "KOMDRV.EXE /b9600 /fr\r\n");
  EXPECT_EQ(commands_, (std::vector<std::string>{"ADDDRV " + p() + "TELSO.SYS >NUL", p() + "TELSOP " + file,
                                                 "DELDRV >NUL"}));
}

TEST_F(LauncherTest, FileNameThatCannotBeQuotedFailsAloneAndTheOthersRun) {
  EXPECT_EQ(run_launcher({"a\"b.adi", "c.adi"}, host_), common::kStatusUploadFailed);
  EXPECT_EQ(messages_.size(), 1u);
  EXPECT_EQ(commands_, (std::vector<std::string>{"ADDDRV " + p() + "TELSO.SYS >NUL", p() + "TELSOP c.adi",
                                                 "DELDRV >NUL"}));
}

// The kit folder is only read: the configuration lies in the run's own folder,
// and ADDDRV is given it there.
TEST_F(LauncherTest, ScratchFolderIsNotTheKit) {
  fs::create_directories(dir_ / "kit");
  fs::create_directories(dir_ / "run");
  set_program_directory((dir_ / "kit").string() + "/");
  const std::string s = (dir_ / "run").string() + "/";
  host_.scratch_directory = s;
  EXPECT_EQ(run_launcher({"a.adi"}, host_), common::kStatusDone);
  EXPECT_EQ(read_file(dir_ / "run" / "TELSO.SYS"), "DEVICE=" + p() + "KOMDRV.EXE /b9600 /fr\r\n");
  EXPECT_FALSE(fs::exists(dir_ / "kit" / "TELSO.SYS"));
  EXPECT_EQ(commands_, (std::vector<std::string>{"ADDDRV " + s + "TELSO.SYS >NUL", p() + "TELSOP a.adi",
                                                 "DELDRV >NUL"}));
}

TEST_F(LauncherTest, ConfigurationThatCannotBeCreatedStopsBeforeAnyCommand) {
  fs::create_directory(dir_ / "TELSO.SYS");
  EXPECT_EQ(run_launcher({"a.adi"}, host_), common::kStatusFailed);
  EXPECT_EQ(messages_, std::vector<std::string>{p() + "TELSO.SYS:Can't fileopen."});
  EXPECT_TRUE(commands_.empty());
}

}  // namespace
}  // namespace launcher
