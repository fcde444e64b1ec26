// SPDX-License-Identifier: GPL-3.0-or-later
// On a terminal an upload shows its size, rate and time left, and TELSO which
// add-in of how many is on the line; into a file the output is what it always
// was, byte for byte.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "src/dos/pseudo_terminal.h"
#include "src/dos/scratch_directory.h"
#include "tests/support/private_device_registry.h"
#include "tests/support/process.h"
#include "tests/support/run_program.h"
#include "tests/support/test_files.h"

namespace {

// The uploaders find no registry of the user's, and make none.
[[maybe_unused]] ::testing::Environment* const kRegistry =
    ::testing::AddGlobalTestEnvironment(new kit_test::PrivateDeviceRegistry);

const std::string kKit = KIT_DIR;

// The organiser simulator on a pseudo-terminal of its own, taking any file.
class Simulator {
 public:
  Simulator(const dos::ScratchDirectory& dir, int uploads) {
    process_.emplace(std::vector<std::string>{PROGRESS_ORGSIM, "--raw", "--out=" + dir.path(),
                                              "--uploads=" + std::to_string(uploads), "--timeout=60"},
                     dir / "sim.out", dir / "sim.err");
    line_ = kit_test::wait_for_line(dir / "sim.out", "orgsim: line ", 20);
  }
  const std::string& line() const { return line_; }
  kit_test::Finished finish() { return process_->wait(60); }

 private:
  std::string line_;
  std::optional<kit_test::Process> process_;
};

// Runs argv with its standard output on a terminal (its standard error too
// when err_path is empty); what the terminal showed.
std::string run_on_terminal(const std::vector<std::string>& argv, const std::string& err_path,
                            const std::vector<std::string>& env = {}) {
  dos::PseudoTerminal terminal;
  std::string error;
  EXPECT_TRUE(dos::open_pseudo_terminal(&terminal, &error)) << error;
  kit_test::Process program(argv, terminal.peer_path(), err_path.empty() ? terminal.peer_path() : err_path,
                            env);
  std::string shown;
  char buffer[4096];
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (std::chrono::steady_clock::now() < deadline) {
    const bool running = program.running();
    if (terminal.wait_readable(100)) {
      const std::ptrdiff_t n = terminal.read_some(buffer, sizeof buffer);
      if (n > 0) {
        shown.append(buffer, static_cast<std::size_t>(n));
        continue;
      }
    }
    if (!running) break;
  }
  const kit_test::Finished finished = program.wait(10);
  EXPECT_TRUE(finished.exited && finished.status == 0) << shown << kit_test::read_file(err_path);
  return shown;
}

std::string bytes_of(std::size_t n) {
  std::string bytes(n, '\0');
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  return bytes;
}

TEST(Progress, TelsodOnATerminalShowsTotalRateAndTimeLeft) {
  dos::ScratchDirectory dir;
  ASSERT_FALSE(dir.path().empty());
  ASSERT_TRUE(dir.add_file("MEMO00.adi", bytes_of(30000)));
  Simulator simulator(dir, 1);
  ASSERT_FALSE(simulator.line().empty());
  const std::string shown =
      run_on_terminal({kKit + "/TELSOD", "-d" + simulator.line(), dir / "MEMO00.adi"}, dir / "err");
  EXPECT_TRUE(simulator.finish().exited);
  EXPECT_NE(shown.find("\rSent: 512 of 30000 bytes (1%) "), std::string::npos) << shown;
  EXPECT_NE(shown.find("\rSent: 30000 of 30000 bytes (100%), "), std::string::npos) << shown;
  EXPECT_NE(shown.find(" bytes/s, 0:00 left"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Sending done: " + (dir / "MEMO00.adi")), std::string::npos) << shown;
}

// Into a file: every count as the DOS uploaders wrote it, and nothing more.
TEST(Progress, IntoAFileTheOutputIsUnchanged) {
  const struct {
    std::string program, label;
    std::string announce;  // what comes between "Ready to Send" and the counts
  } cases[] = {
      {"TELSOD", "Sent", ""},
      {"TELSOP", "sent", "Sending: FILE\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    dos::ScratchDirectory dir;
    ASSERT_FALSE(dir.path().empty());
    ASSERT_TRUE(dir.add_file("MEMO00.adi", bytes_of(1300)));
    Simulator simulator(dir, 1);
    ASSERT_FALSE(simulator.line().empty());
    const std::string file = dir / "MEMO00.adi";
    const kit_test::RunResult run =
        kit_test::run_program({kKit + "/" + c.program, "-d" + simulator.line(), file});
    EXPECT_TRUE(simulator.finish().exited);
    std::string announce = c.announce;
    if (!announce.empty()) announce.replace(announce.find("FILE"), 4, file);
    EXPECT_EQ(run.out, "Ready to Send\n" + announce + "\r" + c.label + ": 512 \r" + c.label + ": 1024 \r" +
                           c.label + ": 1300 \nSending done: " + file + "\n");
    EXPECT_EQ(run.status, 0) << run.err;
  }
}

// TELSO on a terminal: which add-in of how many, the time left for the batch,
// and TELSOP's own progress line with its total.
TEST(Progress, TelsoShowsWhichAddInOfHowMany) {
  dos::ScratchDirectory dir;
  ASSERT_FALSE(dir.path().empty());
  ASSERT_TRUE(dir.add_file("A00.adi", bytes_of(7680)));
  ASSERT_TRUE(dir.add_file("A01.adi", bytes_of(3000)));
  Simulator simulator(dir, 2);
  ASSERT_FALSE(simulator.line().empty());
  // TELSO's record of what it sent goes into the scratch folder.
  const std::vector<std::string> env = {"KOMDRV_PORT=" + simulator.line(),
                                        "KIT_DEVICE_REGISTRY=" + (dir / "devices"),
                                        "XDG_STATE_HOME=" + (dir / "state")};
  const std::string shown =
      run_on_terminal({kKit + "/TELSO", dir / "A00.adi", dir / "A01.adi"}, dir / "err", env);
  EXPECT_TRUE(simulator.finish().exited);
  const std::size_t first =
      shown.find("add-in 1 of 2: " + (dir / "A00.adi") + ", 7680 bytes; about 0:03 left at 38400 bit/s");
  const std::size_t second =
      shown.find("add-in 2 of 2: " + (dir / "A01.adi") + ", 3000 bytes; about 0:01 left at 38400 bit/s");
  const std::size_t total = shown.find("2 add-ins to send, 10680 bytes; about 0:03 at 38400 bit/s");
  EXPECT_NE(first, std::string::npos) << shown;
  EXPECT_NE(second, std::string::npos) << shown;
  EXPECT_LT(total, first) << shown;
  EXPECT_LT(first, second);
  EXPECT_NE(shown.find("\rsent: 7680 of 7680 bytes (100%)"), std::string::npos) << shown;

  // Into a file TELSO itself writes nothing on standard output.
  Simulator again(dir, 1);
  ASSERT_FALSE(again.line().empty());
  kit_test::RunOptions options;
  options.environment =
      kit_test::environment_with({"KOMDRV_PORT=" + again.line(), "KIT_DEVICE_REGISTRY=" + (dir / "devices"),
                                  "XDG_STATE_HOME=" + (dir / "state")});
  const kit_test::RunResult run = kit_test::run_program({kKit + "/TELSO", dir / "A01.adi"}, options);
  EXPECT_TRUE(again.finish().exited);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.find("add-in"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\rsent: 3000 \n"), std::string::npos) << run.out;
}

// FOLMA on a terminal: each document read says how many of the folder's are done.
TEST(Progress, FolmaCountsTheDocumentsOfAFolder) {
  dos::ScratchDirectory dir;
  ASSERT_FALSE(dir.path().empty());
  ASSERT_TRUE(dir.add_directory("docs"));
  for (const char* name : {"docs/a.txt", "docs/b.txt", "docs/c.txt"}) {
    ASSERT_TRUE(dir.add_file(name, "A line of text.\r\n"));
  }
  ASSERT_TRUE(dir.add_directory("docs/sub"));
  const std::vector<std::string> in_scratch = {"XDG_STATE_HOME=" + (dir / "state")};
  const std::string shown = run_on_terminal({kKit + "/FOLMA", dir / "docs"}, "", in_scratch);
  for (const char* count : {"A.TXT (1 of 3)", "B.TXT (2 of 3)", "C.TXT (3 of 3)"}) {
    EXPECT_NE(shown.find(count), std::string::npos) << count << "\n" << shown;
  }
  kit_test::RunOptions options;
  options.environment = kit_test::environment_with(in_scratch);
  const kit_test::RunResult run = kit_test::run_program({kKit + "/FOLMA", dir / "docs"}, options);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("A.TXT\n"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find(" of 3)"), std::string::npos) << run.err;
}

}  // namespace
