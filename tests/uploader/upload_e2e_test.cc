// SPDX-License-Identifier: GPL-3.0-or-later
// TELSOD against the organiser simulator over a pseudo-terminal.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>

#include "src/dos/pseudo_terminal.h"
#include "src/dos/scratch_directory.h"
#include "src/link/packet_bytes.h"
#include "src/link/packet_format.h"
#include "src/addin/addin_format.h"
#include "tests/support/process.h"
#include "tests/support/test_files.h"

namespace {

// Runs the real TELSOD binary against the ORGSIM simulator, or against a pseudo-terminal the test
// holds itself, and compares exit status, output text and delivered bytes with exact expectations.
// Most cases go through the fixture's upload helpers, which start the simulator, learn its line
// from its output, start TELSOD on that line and gather what both left behind in one Result. Cases
// that need signals, a hang-up, a registry entry or precise timing start the processes by hand in
// the same scratch directory. In every run the line must exist before TELSOD is started, since its
// path is part of TELSOD's input.
const std::string kTelsod = std::string(KIT_DIR) + "/TELSOD";

// The text must match TELSOD's notice to the byte, because upload_checked cuts it out of standard
// error by an exact search. With a changed wording it would stay in Result::err and break each
// comparison of that field.
std::string waiting(const std::string& line) {
  return "tarvo: waiting for the organiser to call on " + line +
         "; set it to receive an add-in; Ctrl-C gives up\n";
}
// Expected both when the test drops its end of the line and, in InjectedFaults, when the simulator
// withholds an acknowledgement.
const std::string kHungUp = "tarvo: the line was hung up (cable unplugged?)\n";

// Outcome of one run, read after both programs have ended. In a Finished, status is the exit
// status when exited is true and the number of the ending signal when it is false, as the SIGINT
// and SIGPIPE cases rely on.
struct Result {
  kit_test::Finished telsod, simulator;
  std::string out, err;          // TELSOD's
  std::string sim_out, sim_err;  // the simulator's
  // Empty both when nothing was stored and when an empty file arrived, so tell the two apart by
  // the stored flag.
  std::string received;          // the stored file, when one was stored
  bool stored = false;
  std::string record;  // every byte TELSOD sent
};

// Gives each test its own directory for input, output, wire record and registry. Runs within one
// test share these file names, so a Result holds copies of the contents and not paths.
class UploadEndToEndTest : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running, so no path is ever built on an empty
  // directory name. The variable is set in the test's own environment, from which the started
  // programs can inherit it.
  void SetUp() override {
    ASSERT_FALSE(dir_.empty());
    // TELSOD looks names up in a registry of this test's own, not the user's.
    ::setenv("KIT_DEVICE_REGISTRY", (dir_ + "/registry").c_str(), 1);
  }

  // Runs the simulator with its options and TELSOD with its words; "DEVICE"
  // among the words stands for the simulator's line, "FILE" for the file.
  // TELSOD carries any bytes, and most cases send bytes that are no add-in:
  // the simulator takes them as they are.
  Result upload(const std::string& file, std::vector<std::string> simulator_options,
                std::vector<std::string> words = {"-dDEVICE", "FILE"}) {
    // The options were taken by value, so adding to them leaves the caller's list alone. "--raw"
    // goes first and the case's own options follow it.
    simulator_options.insert(simulator_options.begin(), "--raw");
    return upload_checked(file, simulator_options, words);
  }

  // The same with the simulator checking that the file is a sound add-in.
  Result upload_checked(const std::string& file, std::vector<std::string> simulator_options = {},
                        std::vector<std::string> words = {"-dDEVICE", "FILE"}) {
    // This is the path in_path() returns, which lets the cases predict the name in the "Sending
    // done" line.
    const std::string path = dir_ + "/IN.ADI";
    // A file left by an earlier run in the same test would make stored true for an upload that
    // delivered nothing.
    std::filesystem::remove(dir_ + "/received-1.adi");
    kit_test::write_file(path, file);
    std::vector<std::string> sim_argv = {ORGSIM, "--timeout=20", "--out=" + dir_,
                                         "--record=" + dir_ + "/wire.bin"};
    // The case's options come after the fixed ones, so the output directory and the record are in
    // place for each run.
    sim_argv.insert(sim_argv.end(), simulator_options.begin(), simulator_options.end());
    kit_test::Process simulator(sim_argv, dir_ + "/sim.out", dir_ + "/sim.err");
    // The simulator picks its line at run time and announces it; the text after the prefix is the
    // device path. TELSOD cannot be started before this is known.
    const std::string line = kit_test::wait_for_line(dir_ + "/sim.out", "orgsim: line ", 10);
    EXPECT_FALSE(line.empty()) << kit_test::read_file(dir_ + "/sim.err");
    std::vector<std::string> argv = {kTelsod};
    // Each word is copied so that the placeholder can be replaced. Only whole words match:
    // "-dDEVICE" becomes "-d" plus the line, while "NOSUCH.ADI" or "-s9600" passes through
    // unchanged.
    for (std::string w : words) {
      if (w == "-dDEVICE") w = "-d" + line;
      if (w == "FILE") w = path;
      argv.push_back(w);
    }
    kit_test::Process telsod(argv, dir_ + "/t.out", dir_ + "/t.err");
    Result r;
    // TELSOD is waited for first, then the simulator, and the files are read only after both
    // waits, so that late output is not missed.
    r.telsod = telsod.wait(30);
    r.simulator = simulator.wait(10);
    r.out = kit_test::read_file(dir_ + "/t.out");
    r.err = kit_test::read_file(dir_ + "/t.err");
    // Every run that reached the wait for the call says so; the cases look at
    // the rest.
    const std::string wait = waiting(line);
    // Only the notice itself is erased. A run that failed before the wait has none, and its
    // messages stay as they are.
    if (const std::size_t at = r.err.find(wait); at != std::string::npos) r.err.erase(at, wait.size());
    r.sim_out = kit_test::read_file(dir_ + "/sim.out");
    r.sim_err = kit_test::read_file(dir_ + "/sim.err");
    r.stored = std::filesystem::exists(dir_ + "/received-1.adi");
    if (r.stored) r.received = kit_test::read_file(dir_ + "/received-1.adi");
    r.record = kit_test::read_file(dir_ + "/wire.bin");
    return r;
  }

  // For cases that write the input file themselves or need its name for an expected message.
  std::string in_path() const { return dir_ + "/IN.ADI"; }

  // The file arrived whole and both sides are content.
  void expect_delivered(const Result& r, const std::string& file) {
    // The ASSERT further down leaves only this helper, not the calling test, so checks after the
    // call still run.
    EXPECT_TRUE(r.telsod.exited);
    EXPECT_EQ(r.telsod.status, 0) << r.err;
    EXPECT_EQ(r.simulator.status, 0) << r.sim_err;
    ASSERT_TRUE(r.stored) << r.sim_out << r.sim_err;
    // Compared inside EXPECT_TRUE so that a mismatch prints a size and not pages of binary data.
    EXPECT_TRUE(r.received == file) << "received " << r.received.size() << " bytes";
    EXPECT_NE(r.out.find("\nSending done: " + in_path() + "\n"), std::string::npos) << r.out;
  }

  // Must stay declared before dir_: members are initialised in declaration order, and dir_ takes
  // its value from this one.
  dos::ScratchDirectory scratch_;
  const std::string dir_ = scratch_.path();
};

// The standard fixes the output of mt19937 for a given seed, so a failing case sees the same bytes
// on the next run. The low eight bits of each number are kept, so any byte value can occur.
std::string random_bytes(std::size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(gen() & 0xFF);
  return s;
}

// The counts are running totals, not block sizes: progress({512, 513}) gives "\rSent: 512 \rSent:
// 513 " for a full block and a one-byte tail.
std::string progress(std::initializer_list<int> counts) {
  std::string s;
  for (const int c : counts) s += "\rSent: " + std::to_string(c) + " ";
  return s;
}

// Covers the edges of the 512-byte block: nothing, less than one block, exactly one, one byte
// over, and many with a tail. Standard output is compared whole, so a missing or extra progress
// step fails too.
TEST_F(UploadEndToEndTest, FilesOfEverySizeArriveWhole) {
  struct Case {
    const char* name;
    std::string file;
    std::string progress;
    const char* blocks;
  };
  // Runs through 0x20 to 0x7E and starts over: index 94 gives 0x7E, index 95 gives 0x20 again.
  std::string printable(100, ' ');
  for (std::size_t i = 0; i < printable.size(); ++i) printable[i] = static_cast<char>(0x20 + i % 95);
  std::string escaped(300, '\0');
  // Cycles through the 32 values 0xA0 to 0xBF, so the block consists of nothing but bytes from
  // that range.
  for (std::size_t i = 0; i < escaped.size(); ++i) escaped[i] = static_cast<char>(0xA0 + i % 32);
  std::string counts;
  // 24 full blocks count up to 12288, and the tail of 77 brings the last figure to 12365, the
  // total the simulator must report for its 25 blocks.
  for (int b = 1; b <= 24; ++b) counts += "\rSent: " + std::to_string(512 * b) + " ";
  counts += "\rSent: " + std::to_string(24 * 512 + 77) + " ";
  const Case cases[] = {
      {"empty", "", "", "0 bytes in 0 blocks, 0 laps"},
      {"100 printable", printable, progress({100}), "100 bytes in 1 blocks, 0 laps"},
      {"512", random_bytes(512, 1), progress({512}), "512 bytes in 1 blocks, 0 laps"},
      {"513", random_bytes(513, 2), progress({512, 513}), "513 bytes in 2 blocks, 0 laps"},
      {"24 blocks and a tail", random_bytes(24 * 512 + 77, 3), counts, "12365 bytes in 25 blocks, 2 laps"},
      {"300 escaped bytes", escaped, progress({300}), "300 bytes in 1 blocks, 0 laps"},
  };
  // The empty file prints no progress at all, so its output has "Ready to Send", an empty line and
  // then "Sending done".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result r = upload(c.file, {});
    expect_delivered(r, c.file);
    EXPECT_EQ(r.out, "Ready to Send\n" + c.progress + "\nSending done: " + in_path() + "\n");
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.sim_out.find(c.blocks), std::string::npos) << r.sim_out;
  }
}

// An unsupported speed is not fatal: for 12345 TELSOD warns, falls back to 38400 and still
// delivers the file. The four accepted speeds must leave standard error empty once the waiting
// notice is removed.
TEST_F(UploadEndToEndTest, EverySpeedIsAskedForAndSwitchedTo) {
  struct Case {
    const char* option;
    const char* speed;
    std::string err;
  };
  const Case cases[] = {
      {"-s4800", "speed 4800 bit/s", ""},
      {"-s9600", "speed 9600 bit/s", ""},
      {"-s19200", "speed 19200 bit/s", ""},
      {"-s38400", "speed 38400 bit/s", ""},
      {"-s12345", "speed 38400 bit/s", "tarvo: invalid speed 12345bps. 38400bps was selected\n"},
  };
  // 700 bytes make two blocks, 512 and 188, so data beyond the first block also crosses the line
  // at the chosen speed.
  const std::string file = random_bytes(700, 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    // The simulator also checks that the uploader's line runs at that speed.
    const Result r = upload(file, {}, {"-dDEVICE", c.option, "FILE"});
    expect_delivered(r, file);
    EXPECT_EQ(r.err, c.err);
    EXPECT_NE(r.sim_out.find(c.speed), std::string::npos) << r.sim_out;
  }
}

// 8810 must end in a normal delivery, whereas InjectedFaults shows 8812 in the same place refused
// as an unexpected function.
TEST_F(UploadEndToEndTest, EitherClosingAnswerCountsAsSuccess) {
  const std::string file = random_bytes(1000, 5);
  expect_delivered(upload(file, {"--closing=8810"}), file);
}

// Each fault the organiser can make, and what TELSOD says about it.
TEST_F(UploadEndToEndTest, InjectedFaults) {
  // One fault, the size of the file sent under it, and the exact standard error and exit status
  // TELSOD must end with.
  struct Case {
    std::vector<std::string> options;
    std::size_t file_size;
    std::string err;
    int status;
  };
  // A withheld acknowledgement shows up at TELSOD as a hang-up, not as a message of its own.
  const std::string lost = kHungUp;
  const std::string failed = "tarvo: upload failed\n";
  const std::string hand_shake = "tarvo: initial hand-shake failed\n";
  // The code in an option names the step at which the fault strikes, and the outcome depends on
  // it. Garbage at "0000" costs one message and the upload still succeeds; the same garbage at
  // "8111" ends the hand-shake with status 3. The drop at "0202" uses 13 * 512 = 6656 bytes,
  // thirteen full blocks, where the other cases send one short block.
  const Case cases[] = {
      {{"--garbage=0000"}, 100, "tarvo: unknown packet type (41)\n", 0},
      {{"--garbage=8111"}, 100, "tarvo: unknown packet type (41)\n" + hand_shake, 3},
      {{"--garbage=0200"},
       100,
       "tarvo: unknown packet type (41)\ntarvo: receive ack for start failed\n" + failed,
       3},
      {{"--bad-checksum=8110"}, 100, "tarvo: COM, corrupted packet, checksum (3a) != (3b)\n" + hand_shake, 3},
      {{"--bad-checksum=8811"},
       100,
       "tarvo: COM, corrupted packet, checksum (ca) != (cb)\ntarvo: receive com packet failed\n" + failed,
       3},
      {{"--repeat-sequence=8110"}, 100, "tarvo: duplicated sequence 00\n" + hand_shake, 3},
      {{"--wrong-ack=0010"},
       100,
       "tarvo: inconsistent ACK, (05) != (06)\ntarvo: receive ack for designation failed\n" + failed,
       3},
      {{"--wrong-ack=8201"},
       100,
       "tarvo: inconsistent ACK, (08) != (09)\ntarvo: receive ack for end failed\n" + failed,
       3},
      {{"--drop-ack=8910"}, 100, lost, 3},
      {{"--drop-ack=0200"}, 100, lost, 3},
      {{"--drop-ack=0202"}, 13 * 512, lost, 3},
      {{"--com-call"}, 100, hand_shake, 3},
      {{"--closing=8812"}, 100, "tarvo: unexpected function (8812)\n" + failed, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options[0]);
    const std::string file = random_bytes(c.file_size, 6);
    const Result r = upload(file, c.options);
    EXPECT_TRUE(r.telsod.exited);
    EXPECT_EQ(r.telsod.status, c.status);
    EXPECT_EQ(r.err, c.err);
    // The simulator was asked to misbehave, so the failed upload that follows is no fault in its
    // eyes and it still ends with 0.
    EXPECT_EQ(r.simulator.status, 0) << r.sim_err;
    // Storage must agree with TELSOD's verdict: no file may remain from an upload that TELSOD
    // reports as failed.
    EXPECT_EQ(r.stored, c.status == 0);
    if (c.status == 0) {
      EXPECT_TRUE(r.received == file);
    } else {
      EXPECT_EQ(r.out.find("Sending done"), std::string::npos);
    }
  }
}

// The simulator checks each file it stores as an add-in and says what it
// holds. A file that is not a sound add-in is a fault of the upload, though
// TELSOD, which carries any bytes, is content.
TEST_F(UploadEndToEndTest, TheSimulatorChecksEachAddInItReceives) {
  // Random payload that also serves as the "no add-in" case when sent bare, without the encoder's
  // wrapping.
  const std::string bytes = random_bytes(1500, 8);
  const std::vector<std::uint8_t> payload(bytes.begin(), bytes.end());
  std::vector<std::uint8_t> encoded;
  std::string error;
  // The title in Shift-JIS: "メモ 1".
  ASSERT_TRUE(addin::encode_addin("\x83\x81\x83\x82 1", "txtread", payload, &encoded, &error)) << error;
  const std::string sound(encoded.begin(), encoded.end());
  // Decoding the encoded file back yields the checksum that the expected messages quote, so no
  // value has to be written into the test.
  addin::AddIn addin;
  ASSERT_TRUE(addin::verify_addin(encoded, &addin, &error)) << error;
  // Eight hexadecimal digits and the terminating null; %08x keeps leading zeros, so the text has a
  // fixed width.
  char checksum[9];
  std::snprintf(checksum, sizeof checksum, "%08x", addin.checksum);
  std::string flipped = sound;
  // Counts 700 back from the start of the trailing checksum, well inside the 1500-byte payload.
  // Flipping one bit changes the content but not the length, so the checksum test fails and not
  // the length test.
  flipped[sound.size() - addin::kChecksumSize - 700] ^= 0x10;  // a payload byte

  struct Case {
    const char* name;
    std::string file;
    std::string report;  // what follows the stored line's counts
    std::string fault;   // "" for a sound add-in
  };
  const std::string unsound = "orgsim: upload 1: fault: received-1.adi is not a sound add-in: ";
  // The title goes in as Shift-JIS and is expected back as UTF-8. In these literals the space
  // before the 1 also ends the hexadecimal escape, which would otherwise take in the digit. The
  // flipped case stops at "computed " because the test does not work out the wrong checksum.
  const Case cases[] = {
      {"sound", sound,
       std::string("; add-in for txtread, checksum ") + checksum +
           " holds, title \"\xE3\x83\xA1\xE3\x83\xA2 1\"",
       ""},
      {"one payload byte flipped", flipped, "",
       unsound + "checksum mismatch (stored " + checksum + ", computed "},
      {"cut short", sound.substr(0, sound.size() - 1), "",
       unsound + "add-in is " + std::to_string(sound.size() - 1) + " bytes, its header says " +
           std::to_string(sound.size()) + "\n"},
      {"no add-in", bytes, "", unsound + "not an add-in (no add-in magic)\n"},
  };
  // TELSOD's status and the stored bytes are checked alike for all four files; only the
  // simulator's verdict differs.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result r = upload_checked(c.file);
    EXPECT_EQ(r.telsod.status, 0) << r.err;
    EXPECT_TRUE(r.stored && r.received == c.file);
    // With an empty report the newline must follow "0 laps" directly, which proves that an unsound
    // file is not described as an add-in.
    EXPECT_NE(r.sim_out.find(", 0 laps" + c.report + "\n"), std::string::npos) << r.sim_out;
    if (c.fault.empty()) {
      EXPECT_EQ(r.simulator.status, 0) << r.sim_err;
      EXPECT_EQ(r.sim_err, "");
    } else {
      EXPECT_EQ(r.simulator.status, 1);
      // Only the leading part is compared, which leaves room for the computed checksum and
      // whatever follows it.
      EXPECT_EQ(r.sim_err.substr(0, c.fault.size()), c.fault);
    }
  }
}

// InjectedFaults already checks the message for this call; here the wire record must be empty, so
// TELSOD may not answer with even one byte.
TEST_F(UploadEndToEndTest, ACallThatIsNotACanLeavesTheUploaderSilent) {
  const Result r = upload("data", {"--com-call"});
  EXPECT_EQ(r.telsod.status, 3);
  EXPECT_EQ(r.record, "");
}

TEST_F(UploadEndToEndTest, LinkAndFileFailuresEndWithStatusThree) {
  // "FILE" is not among the words, so the input file written by the helper goes unused and TELSOD
  // is given a name that does not exist. The empty output shows that it fails before "Ready to
  // Send".
  const Result missing = upload("", {}, {"-dDEVICE", "NOSUCH.ADI"});
  EXPECT_EQ(missing.telsod.status, 3);
  EXPECT_EQ(missing.err, "NOSUCH.ADI: No such file or directory\n");
  EXPECT_EQ(missing.out, "");

  // This test never writes the registry file, so no entry can provide COM7. The error names the
  // device twice: once for the link, once for the reason.
  kit_test::Process telsod({kTelsod, "-dCOM7", "X.ADI"}, dir_ + "/o", dir_ + "/e",
                           {"KIT_DEVICE_REGISTRY=" + dir_ + "/registry"});
  EXPECT_EQ(telsod.wait(10).status, 3);
  EXPECT_EQ(kit_test::read_file(dir_ + "/e"),
            "tarvo: cannot open link (COM7)\ntarvo: COM7: no loaded driver provides this device\n");
}

// TELSOD gets no -d word here, so the registry entry is its way to the simulator's line.
TEST_F(UploadEndToEndTest, ADeviceALoadedDriverProvidesIsFoundByName) {
  const std::string file = random_bytes(2000, 7);
  kit_test::write_file(in_path(), file);
  kit_test::Process simulator({ORGSIM, "--raw", "--timeout=20", "--out=" + dir_}, dir_ + "/sim.out",
                              dir_ + "/sim.err");
  const std::string line = kit_test::wait_for_line(dir_ + "/sim.out", "orgsim: line ", 10);
  // Written only after the simulator has announced its line, since the entry contains that path.
  // The fields are separated by tabs: name, line, speed, driver.
  kit_test::write_file(dir_ + "/registry",
                       "# VESKAN kit device registry, format 1\naux\t" + line + "\t9600\tKOMDRV.EXE\n");
  kit_test::Process telsod({kTelsod, in_path()}, dir_ + "/o", dir_ + "/e",
                           {"KIT_DEVICE_REGISTRY=" + dir_ + "/registry"});
  EXPECT_EQ(telsod.wait(20).status, 0) << kit_test::read_file(dir_ + "/e");
  EXPECT_EQ(simulator.wait(10).status, 0);
  EXPECT_TRUE(kit_test::read_file(dir_ + "/received-1.adi") == file);
}

// Guards against "Ready to Send" sitting in a buffer until TELSOD ends or prints more. The
// simulator's call is held back to leave a gap in which the line must already be in the file.
TEST_F(UploadEndToEndTest, ReadyToSendIsWrittenAtOnceBeforeTheCall) {
  kit_test::write_file(in_path(), "x");
  kit_test::Process simulator({ORGSIM, "--raw", "--timeout=20", "--out=" + dir_, "--call-delay=3000"},
                              dir_ + "/sim.out", dir_ + "/sim.err");
  const std::string line = kit_test::wait_for_line(dir_ + "/sim.out", "orgsim: line ", 10);
  // Standard output is a file here, which a C library buffers as it buffers a pipe.
  kit_test::Process telsod({kTelsod, "-d" + line, in_path()}, dir_ + "/o", dir_ + "/e");
  // TELSOD's output is read before the simulator's: a line there while the
  // simulator has not yet called was written before the call, however slowly
  // the programs start.
  const std::string called = "orgsim: upload 1: called\n";
  // A steady clock, so a change of the system time can neither cut the 20-second limit short nor
  // stretch it.
  const auto start = std::chrono::steady_clock::now();
  std::string out, sim_out;
  // Ends on the first of three events: a full line from TELSOD, the simulator's call, or the time
  // limit. Only the first satisfies the checks after the loop. The two reads must stay in this
  // order, or a call made between them could be missed.
  do {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    out = kit_test::read_file(dir_ + "/o");
    sim_out = kit_test::read_file(dir_ + "/sim.out");
  } while (out.find('\n') == std::string::npos && sim_out.find(called) == std::string::npos &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(20));
  EXPECT_EQ(out, "Ready to Send\n");
  EXPECT_EQ(sim_out.find(called), std::string::npos) << sim_out;
  // Still running here, so the line did not come out merely because the program ended and flushed
  // its output.
  EXPECT_TRUE(telsod.running());
  EXPECT_EQ(telsod.wait(20).status, 0);
  EXPECT_EQ(simulator.wait(10).status, 0);
}

TEST_F(UploadEndToEndTest, AHangUpBeforeTheCallEndsTheWait) {
  // Held by pointer so that the terminal can be destroyed in the middle of the test while TELSOD
  // has the other side open.
  auto line = std::make_unique<dos::PseudoTerminal>();
  std::string error;
  ASSERT_TRUE(dos::open_pseudo_terminal(line.get(), &error)) << error;
  kit_test::write_file(in_path(), "x");
  // Copied now, because the terminal is gone by the time the expected message is built.
  const std::string path = line->peer_path();
  kit_test::Process telsod({kTelsod, "-d" + path, in_path()}, dir_ + "/o", dir_ + "/e");
  kit_test::wait_for_line(dir_ + "/o", "Ready to Send", 20);
  line.reset();  // the cable is pulled
  const kit_test::Finished f = telsod.wait(20);
  EXPECT_TRUE(f.exited);
  EXPECT_EQ(f.status, 3);
  // This run does not go through upload_checked, so the waiting notice is still in the text and
  // has to be expected.
  EXPECT_EQ(kit_test::read_file(dir_ + "/e"), waiting(path) + kHungUp);
}

// The pair of settings checks matters: they must differ while TELSOD waits, or finding them
// unchanged at the end would prove nothing about restoring them.
TEST_F(UploadEndToEndTest, CtrlCEndsTheWaitAndPutsTheLineBack) {
  dos::PseudoTerminal line;
  std::string error;
  ASSERT_TRUE(dos::open_pseudo_terminal(&line, &error)) << error;
  kit_test::write_file(in_path(), "x");
  kit_test::Process telsod({kTelsod, "-d" + line.peer_path(), in_path()}, dir_ + "/o", dir_ + "/e");
  // Once "Ready to Send" is out, TELSOD waits for a call that never comes.
  EXPECT_EQ(kit_test::wait_for_line(dir_ + "/o", "Ready to Send", 20), "");
  EXPECT_EQ(kit_test::read_file(dir_ + "/o"), "Ready to Send\n");
  EXPECT_FALSE(line.peer_settings_unchanged());
  ::kill(telsod.pid(), SIGINT);
  // TELSOD must die of SIGINT itself and not exit with a code, so that whoever started it can see
  // it was interrupted.
  const kit_test::Finished f = telsod.wait(20);
  EXPECT_FALSE(f.exited);
  EXPECT_EQ(f.status, SIGINT);
  EXPECT_TRUE(line.peer_settings_unchanged());
}

// Starts TELSOD with the given disposition of one signal, which the program
// inherits as a program started by nohup or by a shell inherits it.
std::unique_ptr<kit_test::Process> start_with(int signal, void (*disposition)(int),
                                              const std::vector<std::string>& argv, const std::string& out,
                                              const std::string& err) {
  // Default and ignored dispositions survive the start of a new program, so they are set in the
  // test process just before the child is created. They hold for the whole process, hence the old
  // one is saved and put back right after.
  struct sigaction set = {}, saved = {};
  set.sa_handler = disposition;
  sigemptyset(&set.sa_mask);
  sigaction(signal, &set, &saved);
  auto process = std::make_unique<kit_test::Process>(argv, out, err);
  sigaction(signal, &saved, nullptr);
  return process;
}

// The organiser's side up to its acknowledgement of "0200": from then on the
// uploader reads the file and prints its progress.
std::string organiser_up_to_the_data() {
  // A fixed script, written to the line in one piece instead of in answer to TELSOD. The
  // organiser's own packets are numbered 0 to 4, and the acknowledgements run from 0 to 5, the
  // last being the one for "0200".
  std::vector<std::vector<std::uint8_t>> packets = {
      uplink::can_packet(0, "0000"), uplink::com_packet(1, "8110", uplink::as_bytes("10002015")),
      uplink::ack_packet(0),         uplink::com_packet(2, "8111"),
      uplink::ack_packet(1),         uplink::com_packet(3, "8112"),
      uplink::ack_packet(2),         uplink::com_packet(4, "8100"),
      uplink::ack_packet(3),         uplink::ack_packet(4),
      uplink::ack_packet(5)};
  std::string bytes;
  for (const auto& p : packets) bytes.append(p.begin(), p.end());
  return bytes;
}

TEST_F(UploadEndToEndTest, AReaderOfTheOutputThatGoesAwayEndsTheRunWithTheLinePutBack) {
  // The test plays the organiser on its own terminal, which also lets it compare the line settings
  // afterwards.
  dos::PseudoTerminal line;
  std::string error;
  ASSERT_TRUE(dos::open_pseudo_terminal(&line, &error)) << error;
  kit_test::write_file(in_path(), std::string(100, 'x'));
  // Standard output is a pipe whose reader stops reading after "Ready to Send".
  const std::string fifo = dir_ + "/out.fifo";
  // A named pipe, because Process takes a path for standard output and the test needs to control
  // the reading end.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // O_NONBLOCK lets the reading end open before any writer exists. O_CLOEXEC keeps TELSOD from
  // inheriting it; with a copy in the child the pipe would still have a reader after the close,
  // and no SIGPIPE would come.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  auto telsod =
      start_with(SIGPIPE, SIG_DFL, {kTelsod, "-d" + line.peer_path(), in_path()}, fifo, dir_ + "/e");
  std::string out;
  // At most 400 rounds of up to 50 ms, about 20 seconds. A read before TELSOD has opened the pipe,
  // or while it is empty, returns nothing useful, so only positive counts are added.
  for (int i = 0; i < 400 && out.find('\n') == std::string::npos; ++i) {
    struct pollfd p = {reader, POLLIN, 0};
    ::poll(&p, 1, 50);
    char buffer[64];
    const ssize_t n = ::read(reader, buffer, sizeof buffer);
    if (n > 0) out.append(buffer, static_cast<std::size_t>(n));
  }
  EXPECT_EQ(out, "Ready to Send\n");
  ::close(reader);
  // Sent only after the reader is closed, so the progress output that follows the script finds no
  // one reading.
  const std::string organiser = organiser_up_to_the_data();
  ASSERT_TRUE(line.write_all(organiser.data(), organiser.size()));
  const kit_test::Finished f = telsod->wait(20);
  EXPECT_FALSE(f.exited);
  // Ending by SIGPIPE must not skip the clean-up: the line settings have to be back as they were,
  // just as after SIGINT.
  EXPECT_EQ(f.status, SIGPIPE);
  EXPECT_TRUE(line.peer_settings_unchanged());
}

TEST_F(UploadEndToEndTest, AHangUpSignalThatTheCallerIgnoresDoesNotEndTheUpload) {
  dos::PseudoTerminal line;
  std::string error;
  ASSERT_TRUE(dos::open_pseudo_terminal(&line, &error)) << error;
  kit_test::write_file(in_path(), "x");
  // As under nohup: started with SIGHUP ignored.
  auto telsod =
      start_with(SIGHUP, SIG_IGN, {kTelsod, "-d" + line.peer_path(), in_path()}, dir_ + "/o", dir_ + "/e");
  EXPECT_EQ(kit_test::wait_for_line(dir_ + "/o", "Ready to Send", 20), "");
  ::kill(telsod->pid(), SIGHUP);
  // Gives the signal time to take effect; checked at once, a process about to die might still
  // count as running.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(telsod->running());
  ::kill(telsod->pid(), SIGINT);
  // SIGINT was not ignored at the start, so it must still end the wait and restore the line.
  // Keeping SIGHUP ignored may not switch off the handling of other signals.
  const kit_test::Finished f = telsod->wait(20);
  EXPECT_FALSE(f.exited);
  EXPECT_EQ(f.status, SIGINT);
  EXPECT_TRUE(line.peer_settings_unchanged());
}

}  // namespace
