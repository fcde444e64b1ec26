// SPDX-License-Identifier: GPL-3.0-or-later
// TELSOD and TELSOP through the simulator's faulty cable: bytes lost, added
// and changed, a silent organiser, ends at different speeds, hang-ups. Every
// run ends within its time limit with one line saying why, and none reports a
// file delivered that the organiser did not store whole.

#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>
#include <string>
#include <vector>

#include "src/dos/pseudo_terminal.h"
#include "src/dos/scratch_directory.h"
#include "tests/support/private_device_registry.h"
#include "tests/support/process.h"
#include "tests/support/test_files.h"

namespace {

// The uploaders find no registry of the user's, and make none.
[[maybe_unused]] ::testing::Environment* const kRegistry =
    ::testing::AddGlobalTestEnvironment(new kit_test::PrivateDeviceRegistry);

const std::string kTelsod = std::string(KIT_DIR) + "/TELSOD";
const std::string kTelsop = std::string(KIT_DIR) + "/TELSOP";

// The limit the uploaders get here: short, for quick tests, yet many times
// the few milliseconds an answer takes on a loaded machine.
constexpr const char* kLimit = "-t2";
// How long any one run may take before it counts as hung: the limit, a call
// made again, and a wide margin.
constexpr double kHung = 40;

const std::string kHungUp = "tarvo: the line was hung up (cable unplugged?)\n";

std::string random_bytes(std::size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(gen() & 0xFF);
  return s;
}

std::string stopped(const std::string& awaited) {
  return "tarvo: the organiser stopped answering (waiting for " + awaited + "); check the cable\n";
}

// One upload: the simulator on a pseudo-terminal of its own, the uploader on
// its line, each in a directory of the run's own. Runs may go side by side.
class Upload {
 public:
  Upload(const std::string& dir, const std::string& program, const std::string& file,
         std::vector<std::string> simulator_options, std::vector<std::string> words = {kLimit})
      : dir_(dir), file_(file) {
    std::filesystem::create_directories(dir);
    kit_test::write_file(dir + "/IN.ADI", file);
    std::vector<std::string> sim = {ORGSIM, "--raw", "--timeout=30", "--recall=1", "--out=" + dir};
    sim.insert(sim.end(), simulator_options.begin(), simulator_options.end());
    simulator_ = std::make_unique<kit_test::Process>(sim, dir + "/sim.out", dir + "/sim.err");
    line_ = kit_test::wait_for_line(dir + "/sim.out", "orgsim: line ", 10);
    std::vector<std::string> argv = {program, "-d" + line_};
    argv.insert(argv.end(), words.begin(), words.end());
    argv.push_back(dir + "/IN.ADI");
    uploader_ = std::make_unique<kit_test::Process>(argv, dir + "/out", dir + "/err");
  }

  // Waits for both; the uploader's status (-1 when it hung and was killed).
  void finish() {
    const kit_test::Finished u = uploader_->wait(kHung);
    status = u.exited ? u.status : -1;
    simulator_->wait(10);
    err = kit_test::read_file(dir_ + "/err");
    const std::string waiting = "tarvo: waiting for the organiser to call on " + line_ +
                                "; set it to receive an add-in; Ctrl-C gives up\n";
    if (const std::size_t at = err.find(waiting); at != std::string::npos) {
      err.erase(at, waiting.size());
    }
    out = kit_test::read_file(dir_ + "/out");
    sim_out = kit_test::read_file(dir_ + "/sim.out");
    sim_err = kit_test::read_file(dir_ + "/sim.err");
    stored =
        kit_test::exists(dir_ + "/received-1.adi") && kit_test::read_file(dir_ + "/received-1.adi") == file_;
  }

  // The line was put back whatever happened (the simulator checks it).
  void expect_line_put_back() const {
    EXPECT_EQ(sim_err.find("settings changed"), std::string::npos) << sim_err;
  }

  int status = -1;
  std::string out, err, sim_out, sim_err;
  bool stored = false;  // the simulator stored the file whole

 private:
  std::string dir_, file_, line_;
  std::unique_ptr<kit_test::Process> simulator_, uploader_;
};

class CableTest : public ::testing::Test {
 protected:
  std::string dir(const std::string& name) { return scratch_ / name; }
  dos::ScratchDirectory scratch_;
};

// Byte positions of the organiser's side in an upload of 13 full blocks and
// a short one (one lap): the call (7 bytes), COM 8110 (19), an ACK (3), COM
// 8111 (51), an ACK, COM 8112 (11), an ACK, COM 8100 (15), then the ACKs.
constexpr int kAckOf0900 = 112;  // 3 bytes each
constexpr int kAckOf0010 = 115;
constexpr int kAckOf0200 = 118;
constexpr int kAckOfLap = 121;
constexpr int kClosingAnswer = 127;  // COM 8811, 11 bytes, after the ACK of 8201

// A byte lost at each point where a lost byte used to leave the upload
// waiting for ever: each now ends within its limit, with its line, status 3.
TEST_F(CableTest, ALostByteEndsTheUploadWithWhatWasAwaited) {
  struct Case {
    int position;
    std::string err;
  };
  const Case cases[] = {
      // The organiser calls again; the uploader reads the call cut short
      // (a failed hand-shake, which TELSOP does not put in words).
      {6, "tarvo: initial hand-shake failed\n"},
      {kAckOf0900 + 1, stopped("the ACK of 0900")},
      {kAckOf0010 + 2, stopped("the ACK of 0010")},
      {kAckOf0200 + 1, stopped("the ACK of 0200")},
      {kAckOfLap + 1, stopped("the ACK of 0202")},
      {kClosingAnswer + 10, stopped("the closing answer (COM 8811)")},
  };
  const std::string file = random_bytes(13 * 512 + 100, 1);
  for (const std::string& program : {kTelsod, kTelsop}) {
    std::vector<std::unique_ptr<Upload>> runs;
    for (const Case& c : cases) {
      runs.push_back(std::make_unique<Upload>(
          dir(std::filesystem::path(program).filename().string() + std::to_string(c.position)), program, file,
          std::vector<std::string>{"--lose=" + std::to_string(c.position)}));
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
      SCOPED_TRACE(program + " losing byte " + std::to_string(cases[i].position));
      Upload& r = *runs[i];
      r.finish();
      EXPECT_EQ(r.status, 3) << r.err;
      const bool quiet = program == kTelsop && cases[i].err == "tarvo: initial hand-shake failed\n";
      EXPECT_EQ(r.err, quiet ? "" : cases[i].err);
      EXPECT_FALSE(r.stored);
      r.expect_line_put_back();
    }
  }
}

// Random loss and random noise at 1 % of the organiser's bytes, 20 seeds each:
// no run hangs, and none reports success unless the file was stored whole.
TEST_F(CableTest, RandomLossAndNoiseNeverHangAndNeverFakeASuccess) {
  const std::string file = random_bytes(3000, 2);
  for (const char* fault : {"--lose-rate=1", "--noise-rate=1"}) {
    std::vector<std::unique_ptr<Upload>> runs;
    for (int seed = 1; seed <= 20; ++seed) {
      const std::string program = seed % 2 == 0 ? kTelsod : kTelsop;
      runs.push_back(
          std::make_unique<Upload>(dir(std::string(fault + 2) + "-" + std::to_string(seed)), program, file,
                                   std::vector<std::string>{fault, "--seed=" + std::to_string(seed)}));
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
      SCOPED_TRACE(std::string(fault) + " seed " + std::to_string(i + 1));
      Upload& r = *runs[i];
      r.finish();
      ASSERT_NE(r.status, -1) << "hung: " << r.err << r.sim_out;
      EXPECT_TRUE(r.status == 0 || r.status == 3) << r.status << r.err;
      if (r.status == 0) {
        EXPECT_TRUE(r.stored) << r.sim_out << r.sim_err;
      } else {
        EXPECT_NE(r.err.rfind("tarvo: "), std::string::npos);
      }
      r.expect_line_put_back();
    }
  }
}

// Once the organiser has given its closing answer the file is stored: a
// leave-taking that goes unanswered, or a line hung up then, ends the upload
// as done.
TEST_F(CableTest, TheLeaveTakingCannotFailADeliveredFile) {
  struct Case {
    std::string program;
    std::vector<std::string> options;
    std::string err;
  };
  const int ack_of_can = kClosingAnswer + 11;
  const Case cases[] = {
      {kTelsop, {"--lose=" + std::to_string(ack_of_can + 1)}, "tarvo: receive ack failed for can\n"},
      {kTelsop, {"--silent-farewell"}, "tarvo: receive ack failed for can\n"},
      {kTelsop, {"--drop-ack=0100"}, "tarvo: receive ack failed for can\n"},
      {kTelsod, {"--silent-farewell"}, ""},
      {kTelsod, {"--drop-ack=0100"}, ""},
  };
  const std::string file = random_bytes(13 * 512 + 100, 3);
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options[0]);
    Upload r(dir("leave" + std::to_string(++n)), c.program, file, c.options);
    r.finish();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_TRUE(r.stored);
    EXPECT_NE(r.out.find("\nSending done: "), std::string::npos) << r.out;
  }
}

// The line hung up while the uploader waits for an answer, and while it
// sends its blocks: the same line and the same status either way.
TEST_F(CableTest, AHangUpInAReadOrAWriteEndsTheSameWay) {
  // The uploader's bytes up to the middle of its first block, and so while it
  // sends the blocks before the first lap.
  const std::string in_the_blocks = std::to_string(200 + 512);
  const std::vector<std::string> points = {"--hang-up-at=" + std::to_string(kAckOf0010),
                                           "--hang-up-after=" + in_the_blocks};
  const std::string file = random_bytes(30 * 512, 4);
  for (const std::string& program : {kTelsod, kTelsop}) {
    for (const std::string& point : points) {
      SCOPED_TRACE(program + " " + point);
      Upload r(dir(std::filesystem::path(program).filename().string() + point.substr(2, 12)), program, file,
               {point});
      r.finish();
      EXPECT_EQ(r.status, 3);
      EXPECT_EQ(r.err, kHungUp);
      EXPECT_FALSE(r.stored);
    }
  }
}

// An organiser silent from a point on, one at another speed, one that misses
// the switch: each ends with a line that says what to check.
TEST_F(CableTest, SilenceAndWrongSpeeds) {
  struct Case {
    std::vector<std::string> options;
    std::string err;
  };
  const Case cases[] = {
      {{"--silent-from=" + std::to_string(kAckOf0200 + 1)}, stopped("the ACK of 0200")},
      {{"--miss-switch"}, stopped("the ACK of 0010")},
  };
  const std::string file = random_bytes(2000, 5);
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options[0]);
    Upload r(dir("speed" + std::to_string(++n)), kTelsod, file, c.options);
    r.finish();
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, c.err);
    r.expect_line_put_back();
  }
  // At another speed the uploader reads only noise, and says so once the
  // noise passes its bound.
  Upload r(dir("slow"), kTelsop, file, {"--speed=4800"});
  r.finish();
  EXPECT_EQ(r.status, 3);
  const std::string noisy =
      "tarvo: no packet came through (waiting for the organiser's call): the line runs at "
      "another speed or is noisy; check the organiser's speed and the cable\n";
  ASSERT_GE(r.err.size(), noisy.size());
  EXPECT_EQ(r.err.substr(r.err.size() - noisy.size()), noisy);
}

// Bytes that made no call, and then silence: an organiser at another speed
// that called once, or a noise byte (0x01 from seed 27) that swallows the
// call. The organiser has given up and never calls again, so the -t limit
// ends the wait with the line naming speed and noise.
TEST_F(CableTest, AGarbledCallFollowedBySilenceEndsWithinTheLimit) {
  const std::vector<std::string> cases[] = {
      {"--speed=19200"},
      {"--speed=4800"},
      {"--noise=0", "--seed=27"},
  };
  const std::string noisy =
      "tarvo: no packet came through (waiting for the organiser's call): the line runs at "
      "another speed or is noisy; check the organiser's speed and the cable\n";
  const std::string file = random_bytes(700, 9);
  for (const std::string& program : {kTelsod, kTelsop}) {
    std::vector<std::unique_ptr<Upload>> runs;
    for (const auto& options : cases) {
      std::vector<std::string> sim = options;
      sim.push_back("--recall=0");
      runs.push_back(std::make_unique<Upload>(
          dir(std::filesystem::path(program).filename().string() + options[0] + std::to_string(runs.size())),
          program, file, sim));
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
      SCOPED_TRACE(program + " " + cases[i][0]);
      Upload& r = *runs[i];
      r.finish();
      EXPECT_EQ(r.status, 3) << r.err;
      ASSERT_GE(r.err.size(), noisy.size()) << r.err;
      EXPECT_EQ(r.err.substr(r.err.size() - noisy.size()), noisy);
      EXPECT_FALSE(r.stored);
      r.expect_line_put_back();
    }
  }
}

// A line that says nothing at all keeps the endless wait for the call, past
// the -t limit: the user may take a while to set the organiser to receive.
TEST_F(CableTest, ASilentLineKeepsTheEndlessWaitForTheCall) {
  dos::PseudoTerminal line;
  std::string error;
  ASSERT_TRUE(dos::open_pseudo_terminal(&line, &error)) << error;
  kit_test::write_file(dir("x.adi"), "x");
  for (const std::string& program : {kTelsod, kTelsop}) {
    SCOPED_TRACE(program);
    const std::string out = dir("o" + std::filesystem::path(program).filename().string());
    kit_test::Process uploader({program, "-d" + line.peer_path(), "-t1", dir("x.adi")}, out, dir("e"));
    EXPECT_EQ(kit_test::wait_for_line(out, "Ready to Send", 10), "");
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    EXPECT_TRUE(uploader.running()) << kit_test::read_file(dir("e"));
    ::kill(uploader.pid(), SIGINT);
    const kit_test::Finished f = uploader.wait(10);
    EXPECT_FALSE(f.exited);
    EXPECT_TRUE(line.peer_settings_unchanged());
  }
}

// The wait for the call is endless unless asked; with -w it ends with its own
// line. Either way the line is put back, also after Ctrl-\ (SIGQUIT).
TEST_F(CableTest, TheWaitForTheCallAndTheSignalsThatEndIt) {
  dos::PseudoTerminal line;
  std::string error;
  ASSERT_TRUE(dos::open_pseudo_terminal(&line, &error)) << error;
  kit_test::write_file(dir("x.adi"), "x");
  {
    kit_test::Process telsod({kTelsod, "-d" + line.peer_path(), "-w1", dir("x.adi")}, dir("o"), dir("e"));
    const kit_test::Finished f = telsod.wait(kHung);
    EXPECT_TRUE(f.exited);
    EXPECT_EQ(f.status, 3);
    const std::string err = kit_test::read_file(dir("e"));
    EXPECT_EQ(err, "tarvo: waiting for the organiser to call on " + line.peer_path() +
                       "; set it to receive an add-in (for up to 1 s); Ctrl-C gives up\n"
                       "tarvo: the organiser did not call; check that it is set to receive and "
                       "the cable\n");
    EXPECT_TRUE(line.peer_settings_unchanged());
  }
  // A signal that ends the program by its default action may leave a core
  // file; none is wanted here.
  struct rlimit no_core = {0, 0};
  ASSERT_EQ(::setrlimit(RLIMIT_CORE, &no_core), 0);
  for (const int signal : {SIGINT, SIGQUIT, SIGTERM}) {
    SCOPED_TRACE(signal);
    const std::string out = dir("o" + std::to_string(signal));
    kit_test::Process telsop({kTelsop, "-d" + line.peer_path(), dir("x.adi")}, out, dir("e"));
    EXPECT_EQ(kit_test::wait_for_line(out, "Ready to Send", 10), "");
    EXPECT_FALSE(line.peer_settings_unchanged());
    ::kill(telsop.pid(), signal);
    const kit_test::Finished f = telsop.wait(10);
    EXPECT_FALSE(f.exited);
    EXPECT_EQ(f.status, signal);
    EXPECT_TRUE(line.peer_settings_unchanged());
  }
}

// Uploads back to back, as TELSO starts one TELSOP per file, against one
// simulator serving until it is stopped: each next uploader is called, even
// when it takes the line before the simulator has seen the last one go.
TEST_F(CableTest, BackToBackUploadsNeverWaitOnEachOther) {
  kit_test::Process simulator({ORGSIM, "--raw", "--uploads=0", "--out=" + dir("")}, dir("sim.out"),
                              dir("sim.err"));
  const std::string line = kit_test::wait_for_line(dir("sim.out"), "orgsim: line ", 10);
  ASSERT_FALSE(line.empty());
  constexpr int kUploads = 6;
  for (int n = 1; n <= kUploads; ++n) {
    SCOPED_TRACE(n);
    const std::string file = random_bytes(600 + n, static_cast<unsigned>(n));
    kit_test::write_file(dir("IN.ADI"), file);
    kit_test::Process telsop({kTelsop, "-d" + line, kLimit, dir("IN.ADI")}, dir("o"), dir("e"));
    const kit_test::Finished f = telsop.wait(kHung);
    ASSERT_TRUE(f.exited) << "hung";
    EXPECT_EQ(f.status, 0) << kit_test::read_file(dir("e"));
    EXPECT_TRUE(kit_test::read_file(dir("received-" + std::to_string(n) + ".adi")) == file);
  }
  EXPECT_TRUE(simulator.running()) << kit_test::read_file(dir("sim.err"));
}

// orgsim on a port of its own plays the organiser at the far end of a cable,
// as on a second USB adapter joined to the first by a null-modem cable: here
// two pseudo-terminals with the test carrying the bytes between them. The
// simulator calls at once, keeps its own end's speed, and ends with the upload
// although a port never shows the uploader go.
TEST_F(CableTest, TheSimulatorOnAPortPlaysTheOrganiser) {
  dos::PseudoTerminal uploader_end, organiser_end;
  std::string error;
  ASSERT_TRUE(dos::open_pseudo_terminal(&uploader_end, &error)) << error;
  ASSERT_TRUE(dos::open_pseudo_terminal(&organiser_end, &error)) << error;
  std::atomic<bool> carrying{true};
  std::thread cable([&] {
    std::uint8_t buffer[4096];
    while (carrying) {
      for (auto [from, to] :
           {std::pair{&uploader_end, &organiser_end}, std::pair{&organiser_end, &uploader_end}}) {
        if (!from->wait_readable(2)) continue;
        const std::ptrdiff_t n = from->read_some(buffer, sizeof buffer);
        if (n > 0) to->write_all(buffer, static_cast<std::size_t>(n));
      }
    }
  });
  const std::string file = random_bytes(13 * 512 + 7, 6);
  kit_test::write_file(dir("IN.ADI"), file);
  kit_test::Process telsod({kTelsod, "-d" + uploader_end.peer_path(), kLimit, dir("IN.ADI")}, dir("o"),
                           dir("e"));
  // The simulator calls as soon as it has the port: the uploader must be
  // waiting by then.
  kit_test::wait_for_line(dir("e"), "tarvo: waiting for the organiser", 10);
  kit_test::Process simulator(
      {ORGSIM, "--raw", "--timeout=30", "--port=" + organiser_end.peer_path(), "--out=" + dir("")},
      dir("sim.out"), dir("sim.err"));
  const kit_test::Finished t = telsod.wait(kHung);
  const kit_test::Finished o = simulator.wait(kHung);
  carrying = false;
  cable.join();
  EXPECT_TRUE(t.exited && t.status == 0) << kit_test::read_file(dir("e"));
  EXPECT_TRUE(o.exited && o.status == 0) << kit_test::read_file(dir("sim.err"));
  EXPECT_TRUE(kit_test::read_file(dir("received-1.adi")) == file);
  EXPECT_NE(kit_test::read_file(dir("sim.out")).find("speed 38400 bit/s"), std::string::npos);
}

}  // namespace
