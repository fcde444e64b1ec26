// SPDX-License-Identifier: GPL-3.0-or-later
// The chain from TELSOP to FOLMA&TX against the organiser simulator, over a
// pseudo-terminal. Every test runs on a kit of its own, with a device registry
// of its own (KIT_DEVICE_REGISTRY).
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "src/dos/ascii_case.h"
#include "src/dos/device_registry.h"
#include "src/dos/pseudo_terminal.h"
#include "src/dos/scratch_directory.h"
#include "src/link/data_coding.h"
#include "src/link/packet_bytes.h"
#include "src/link/upload.h"
#include "tests/support/kit_copy.h"
#include "tests/support/process.h"
#include "tests/support/test_files.h"

namespace chain_e2e {
namespace {

namespace fs = std::filesystem;

struct Ran {
  kit_test::Finished finished;
  std::string out, err;
};

// The simulator on a pseudo-terminal of its own, storing what it receives in
// its own directory. The chain carries any bytes, which the files here are.
class Simulator {
 public:
  Simulator(const std::string& dir, std::vector<std::string> options) : dir_(dir) {
    fs::create_directories(dir_);
    std::vector<std::string> argv = {ORGSIM, "--raw", "--out=" + dir_, "--record=" + dir_ + "/wire.bin"};
    argv.insert(argv.end(), options.begin(), options.end());
    process_.emplace(argv, dir_ + "/sim.out", dir_ + "/sim.err");
    line_ = kit_test::wait_for_line(dir_ + "/sim.out", "orgsim: line ", 10);
  }
  const std::string& line() const { return line_; }
  kit_test::Finished finish(double seconds = 10) { return process_->wait(seconds); }
  std::string out() const { return kit_test::read_file(dir_ + "/sim.out"); }
  std::string err() const { return kit_test::read_file(dir_ + "/sim.err"); }
  std::string wire() const { return kit_test::read_file(dir_ + "/wire.bin"); }
  // The files stored so far, in the order they arrived.
  std::vector<std::string> received() const {
    std::vector<std::string> files;
    for (int n = 1; fs::exists(dir_ + "/received-" + std::to_string(n) + ".adi"); ++n) {
      files.push_back(kit_test::read_file(dir_ + "/received-" + std::to_string(n) + ".adi"));
    }
    return files;
  }

 private:
  std::string dir_;
  std::string line_;
  std::optional<kit_test::Process> process_;
};

class ChainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The programs get these from the test alone, never from the caller's
    // environment.
    for (const char* name : {"KIT_DEVICE_REGISTRY", "COMSPEC", "KOMDRV_PORT"}) unsetenv(name);
  }

  std::string registry_path() const { return scratch_ / "registry/devices"; }
  // Where the programs make their private scratch folders.
  std::string runs_path() const { return tree_.runs(); }
  std::string with_scratch_as_s(const std::string& text) const { return tree_.with_scratch_as_s(text); }
  std::string program(const std::string& name) const { return tree_.program(name); }

  // Runs a program of the kit with the test's environment (and more).
  Ran run(std::vector<std::string> argv, const std::vector<std::string>& more_env = {}, double seconds = 30) {
    std::vector<std::string> settings = {"KIT_DEVICE_REGISTRY=" + registry_path(),
                                         "COMSPEC=" + program("COMMAND")};
    settings.insert(settings.end(), more_env.begin(), more_env.end());
    const std::vector<std::string> env = tree_.environment(settings);
    const std::string out = scratch_ / "run.out";
    const std::string err = scratch_ / "run.err";
    kit_test::Process process(argv, out, err, env);
    Ran r;
    r.finished = process.wait(seconds);
    r.out = kit_test::read_file(out);
    r.err = kit_test::read_file(err);
    return r;
  }

  std::optional<dos::DeviceEntry> aux() {
    std::optional<dos::DeviceEntry> entry;
    std::string error;
    EXPECT_TRUE(dos::DeviceRegistry(registry_path()).find("aux", &entry, &error)) << error;
    return entry;
  }

  std::string add_file(const std::string& name, const std::string& bytes) {
    EXPECT_TRUE(scratch_.add_file(name, bytes));
    return scratch_ / name;
  }

  // A COMSPEC that writes down each command line it is given and runs none.
  // To show whether TELSO writes its configuration again, it keeps what the
  // file holds at every load, and marks the file at every unload.
  std::string logging_comspec() {
    const std::string script =
        "#!/bin/sh\n"
        "printf '%s\\n' \"$2\" >> '" +
        log_path() +
        "'\n"
        "case \"$2\" in\n"
        "  ADDDRV*) f=${2#ADDDRV }; f=${f% >NUL}; cat \"$f\" >> '" +
        loads_path() + "'; printf '%s' \"$f\" > '" + loads_path() +
        ".name' ;;\n"
        "  DELDRV*) printf 'unloaded\\n' > \"$(cat '" +
        loads_path() +
        ".name')\" ;;\n"
        "esac\n";
    EXPECT_TRUE(scratch_.add_file("log-comspec", script, 0755));
    return "COMSPEC=" + (scratch_ / "log-comspec");
  }
  std::string log_path() const { return scratch_ / "commands.log"; }
  std::string loads_path() const { return scratch_ / "loads.log"; }

  kit_test::KitCopy tree_{kit_test::CommandLines::in_process};
  const dos::ScratchDirectory& scratch_ = tree_.scratch();
  const std::string kit_ = tree_.dir();
};

std::string bytes_of(const std::vector<std::uint8_t>& v) { return std::string(v.begin(), v.end()); }

// Every byte value, so that the DATA coding shows on the wire.
std::string all_values(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i % 256);
  return s;
}

// What TELSOP sends, byte for byte, for a file of 1300 bytes at 38400 bit/s:
// two following blocks and a final one.
std::string expected_wire(const std::string& file) {
  using namespace uplink;
  std::string wire;
  auto add = [&](const std::vector<std::uint8_t>& packet) { wire += bytes_of(packet); };
  add(ack_packet(0x00));  // the call
  add(ack_packet(0x01));  // 8110
  add(com_packet(0x00, "8910", as_bytes("10002015")));
  add(ack_packet(0x02));  // 8111
  add(com_packet(0x01, "8911", k8911Record));
  add(ack_packet(0x03));  // 8112
  add(com_packet(0x02, "8912", as_bytes("000001000000")));
  add(ack_packet(0x04));  // 8100
  add(com_packet(0x03, "0900", as_bytes("0000")));
  add(com_packet(0x04, "0010", as_bytes("700000FFFFFF")));
  add(com_packet(0x05, "0200"));
  std::uint8_t sequence = 0x06;
  for (std::size_t at = 0; at < file.size(); at += 512) {
    const std::string block = file.substr(at, 512);
    std::vector<std::uint8_t> coded(2 * block.size());
    coded.resize(code_data_bytes(as_bytes(block), coded.data()));
    add(data_packet(sequence++, coded.size() < 512 ? "101000" : "101001", coded));
  }
  add(com_packet(sequence++, "8201"));
  add(ack_packet(0x05));  // the closing answer
  add(can_packet(sequence, "0100"));
  return wire;
}

const std::string kLineFailed = "tarvo: the line was hung up (cable unplugged?)\n";

// What an uploader says once it waits for the call on the line.
std::string waiting(const std::string& line) {
  return "tarvo: waiting for the organiser to call on " + line +
         "; set it to receive an add-in; Ctrl-C gives up\n";
}

// Why "aux" does not open while no driver provides it.
const std::string kNoAux =
    "tarvo: cannot open link (aux)\ntarvo: aux: no loaded driver provides this device\n";

TEST_F(ChainTest, TelsopNormalRunOutputAndPackets) {
  const std::string file = all_values(1300);
  const std::string path = add_file("MEMO.ADI", file);
  Simulator sim(scratch_ / "sim", {"--timeout=20"});
  ASSERT_FALSE(sim.line().empty()) << sim.err();
  const Ran r = run({program("TELSOP"), "-d" + sim.line(), path});
  EXPECT_EQ(r.finished.status, 0) << r.err;
  EXPECT_EQ(r.out, "Ready to Send\nSending: " + path + "\n\rsent: 512 \rsent: 1024 \rsent: 1300 " +
                       "\nSending done: " + path + "\n");
  EXPECT_EQ(r.err, waiting(sim.line()));
  EXPECT_EQ(sim.finish().status, 0) << sim.err();
  EXPECT_EQ(sim.received(), std::vector<std::string>{file});
  EXPECT_TRUE(sim.wire() == expected_wire(file));
}

TEST_F(ChainTest, TelsopLeaveTakingUnansweredStillCountsAsDone) {
  const std::string path = add_file("MEMO.ADI", all_values(700));
  // The organiser stays silent after the file, then goes away.
  Simulator sim(scratch_ / "sim", {"--silent-farewell", "--timeout=1"});
  const Ran r = run({program("TELSOP"), "-d" + sim.line(), path});
  EXPECT_EQ(r.finished.status, 0);
  EXPECT_EQ(r.err, waiting(sim.line()) + "tarvo: receive ack failed for can\n");
  EXPECT_TRUE(r.out.ends_with("\nSending done: " + path + "\n")) << r.out;
  sim.finish();
  EXPECT_EQ(sim.received().size(), 1u);
}

TEST_F(ChainTest, TelsopOrganiserBreakingOffInTheHandShakeGivesStatus3AndNoMessageOfItsOwn) {
  const std::string path = add_file("MEMO.ADI", all_values(700));
  Simulator sim(scratch_ / "sim", {"--drop-ack=8910", "--timeout=20"});
  const Ran r = run({program("TELSOP"), "-d" + sim.line(), path});
  EXPECT_EQ(r.finished.status, 3);
  EXPECT_EQ(r.out, "Ready to Send\n");
  EXPECT_EQ(r.err, waiting(sim.line()) + kLineFailed);
  sim.finish();
  EXPECT_TRUE(sim.received().empty());
}

TEST_F(ChainTest, TelsopSpeedIsItsLowSixteenBits) {
  struct Case {
    const char* option;
    std::string message;
  };
  const Case cases[] = {
      {"-s65536", "tarvo: invalid speed 0dbps. 38400bps was selected\n"},
      {"-s103936", ""},  // 38400 + 65536
      {"-s-1", "tarvo: invalid speed 65535dbps. 38400bps was selected\n"},
  };
  const std::string path = add_file("MEMO.ADI", all_values(600));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    Simulator sim(scratch_ / ("sim" + std::string(c.option + 2)), {"--timeout=20"});
    const Ran r = run({program("TELSOP"), "-d" + sim.line(), c.option, path});
    EXPECT_EQ(r.finished.status, 0);
    EXPECT_EQ(r.err, c.message + waiting(sim.line()));
    EXPECT_EQ(sim.finish().status, 0) << sim.err();
    EXPECT_NE(sim.out().find("speed 38400 bit/s"), std::string::npos) << sim.out();
  }
}

TEST_F(ChainTest, TelsoWritesItsConfigurationOnceAndRunsOneCyclePerFile) {
  const Ran r = run({program("TELSO"), "a.adi", "B.ADI"}, {logging_comspec()});
  EXPECT_EQ(r.finished.status, 0) << r.err;
  EXPECT_EQ(r.out + r.err, "");
  // The second load found the mark of the first unload: the file was written
  // once, before the first cycle.
  EXPECT_EQ(kit_test::read_file(loads_path()), "DEVICE=" + kit_ + "/KOMDRV.EXE /b9600 /fr\r\nunloaded\n");
  const std::string load = "ADDDRV S/TELSO.SYS >NUL\n";
  EXPECT_EQ(with_scratch_as_s(kit_test::read_file(log_path())),
            load + kit_ + "/TELSOP a.adi\nDELDRV >NUL\n" + load + kit_ + "/TELSOP B.ADI\nDELDRV >NUL\n");
  // The kit folder is only read, and the run's own folder is gone.
  EXPECT_FALSE(fs::exists(kit_ + "/TELSO.SYS"));
  EXPECT_TRUE(fs::is_empty(runs_path()));
}

TEST_F(ChainTest, TelsoPassesAPatternThatMatchedNothingAsItIs) {
  const Ran r = run({program("TELSO"), scratch_ / "docs/*.ADI"}, {logging_comspec()});
  EXPECT_EQ(r.finished.status, 0);
  const std::string load = "ADDDRV S/TELSO.SYS >NUL\n";
  EXPECT_EQ(with_scratch_as_s(kit_test::read_file(log_path())),
            load + kit_ + "/TELSOP \"" + (scratch_ / "docs/*.ADI") + "\"\nDELDRV >NUL\n");
}

TEST_F(ChainTest, TelsoWithoutArgumentShowsItsUsageAndWritesNothing) {
  const Ran r = run({program("TELSO")}, {logging_comspec()});
  EXPECT_EQ(r.finished.status, 1);
  EXPECT_EQ(r.err, "usage: " + program("TELSO") + " filename\n");
  EXPECT_FALSE(fs::exists(kit_ + "/TELSO.SYS"));
  EXPECT_FALSE(fs::exists(log_path()));
}

// TELSO writes nothing into the kit folder: installed read-only, and with a
// directory of that name lying in it, it still runs its cycles.
TEST_F(ChainTest, TelsoInAKitItCannotWriteStillRuns) {
  ASSERT_TRUE(scratch_.add_directory("kit/TELSO.SYS"));
  ASSERT_EQ(chmod(kit_.c_str(), 0555), 0);
  const Ran r = run({program("TELSO"), "a.adi"}, {logging_comspec()});
  chmod(kit_.c_str(), 0755);
  EXPECT_EQ(r.finished.status, 0) << r.err;
  EXPECT_EQ(with_scratch_as_s(kit_test::read_file(log_path())),
            "ADDDRV S/TELSO.SYS >NUL\n" + kit_ + "/TELSOP a.adi\nDELDRV >NUL\n");
  EXPECT_TRUE(fs::is_directory(kit_ + "/TELSO.SYS"));
}

TEST_F(ChainTest, AuxExistsOnlyBetweenAdddrvAndDeldrv) {
  dos::PseudoTerminal line;
  std::string error;
  ASSERT_TRUE(dos::open_pseudo_terminal(&line, &error)) << error;
  const std::string port = "KOMDRV_PORT=" + line.peer_path();
  const std::string file = add_file("MEMO.ADI", "x");
  ASSERT_TRUE(scratch_.add_file("TELSO.SYS", "DEVICE=" + program("KOMDRV.EXE") + " /b9600 /fr\r\n"));
  const std::string config = scratch_ / "TELSO.SYS";

  Ran r = run({program("TELSOP"), file}, {port});
  EXPECT_EQ(r.finished.status, 3);
  EXPECT_EQ(r.err, kNoAux);
  EXPECT_FALSE(aux());

  r = run({program("ADDDRV"), config}, {port});
  EXPECT_EQ(r.finished.status, 0) << r.err;
  EXPECT_EQ(r.out + r.err, "");
  ASSERT_TRUE(aux());
  EXPECT_EQ(aux()->port, line.peer_path());
  EXPECT_EQ(aux()->speed, 9600u);
  // Loading leaves the line alone until an uploader takes it.
  EXPECT_TRUE(line.peer_settings_unchanged());

  r = run({program("DELDRV")});
  EXPECT_EQ(r.finished.status, 0) << r.err;
  EXPECT_FALSE(aux());
  r = run({program("TELSOP"), file}, {port});
  EXPECT_EQ(r.err, kNoAux);
}

// A run broken off between load and unload leaves its "aux" behind; the next
// load takes its place instead of failing on it.
TEST_F(ChainTest, LoadAfterABrokenOffRunReplacesTheOldAux) {
  dos::PseudoTerminal first, second;
  std::string error;
  ASSERT_TRUE(dos::open_pseudo_terminal(&first, &error)) << error;
  ASSERT_TRUE(dos::open_pseudo_terminal(&second, &error)) << error;
  ASSERT_TRUE(scratch_.add_file("TELSO.SYS", "DEVICE=" + program("KOMDRV.EXE") + " /b9600 /fr\r\n"));
  for (const dos::PseudoTerminal* line : {&first, &second}) {
    const Ran r = run({program("ADDDRV"), scratch_ / "TELSO.SYS"}, {"KOMDRV_PORT=" + line->peer_path()});
    EXPECT_EQ(r.finished.status, 0) << r.err;
    ASSERT_TRUE(aux());
    EXPECT_EQ(aux()->port, line->peer_path());
  }
}

TEST_F(ChainTest, DriverThatCannotLoadSaysSoOnceAndLoadsNothing) {
  struct Case {
    const char* name;
    std::string config;
    std::vector<std::string> env;
    std::string err;
  };
  const std::string driver = program("KOMDRV.EXE");
  const Case cases[] = {
      {"missing driver",
       "DEVICE=" + kit_ + "/NODRV.EXE /b9600\r\n",
       {"KOMDRV_PORT=/dev/null"},
       "ADDDRV: driver not found: " + kit_ + "/NODRV.EXE\n"},
      {"port not there",
       "DEVICE=" + driver + " /b9600 /fr\r\n",
       {"KOMDRV_PORT=/dev/ttyNONE9"},
       "KOMDRV: cannot open the port /dev/ttyNONE9: No such file or directory\n"},
      {"port not a device",
       "DEVICE=" + driver + " /b9600 /fr\r\n",
       {"KOMDRV_PORT=" + (scratch_ / "TELSO.SYS")},
       "KOMDRV: cannot open the port " + (scratch_ / "TELSO.SYS") + ": not a terminal\n"},
      {"port not a terminal",
       "DEVICE=" + driver + " /b9600 /fr\r\n",
       {"KOMDRV_PORT=/dev/null"},
       "KOMDRV: cannot open the port /dev/null: not a terminal\n"},
      {"speed not supported",
       "DEVICE=" + driver + " /b115200 /fr\r\n",
       {"KOMDRV_PORT=/dev/null"},
       "KOMDRV: speed not supported: /b115200 (4800, 9600, 19200 or 38400)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only a host that lists its devices' classes tells /dev/null from a tty
    // without opening it.
    if (std::string(c.name) == "port not a terminal" && !fs::exists("/sys/dev/char")) continue;
    kit_test::write_file(scratch_ / "TELSO.SYS", c.config);
    const Ran r = run({program("ADDDRV"), scratch_ / "TELSO.SYS"}, c.env);
    EXPECT_EQ(r.finished.status, 1);
    EXPECT_EQ(r.err, c.err);
    EXPECT_FALSE(aux());
  }
}

TEST_F(ChainTest, TelsoSendsEveryFileThroughTheDriverItLoads) {
  const std::vector<std::string> files = {all_values(900), all_values(10)};
  const std::string a = add_file("A.ADI", files[0]);
  const std::string b = add_file("B.ADI", files[1]);
  Simulator sim(scratch_ / "sim", {"--uploads=2", "--timeout=20"});
  const Ran r = run({program("TELSO"), scratch_ / "*.ADI"}, {"KOMDRV_PORT=" + sim.line()});
  EXPECT_EQ(r.finished.status, 0) << r.err;
  EXPECT_EQ(r.err, waiting("aux") + waiting("aux"));
  EXPECT_NE(r.out.find("\nSending done: " + a + "\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nSending done: " + b + "\n"), std::string::npos) << r.out;
  EXPECT_EQ(sim.finish().status, 0) << sim.err();
  EXPECT_EQ(sim.received(), files);
  EXPECT_FALSE(aux());
}

// The line TELSO ends the sending with when the driver did not load.
std::string driver_stopped(int sent, int kept) {
  return "sending stopped: the serial link driver KOMDRV.EXE did not load (the line above says why); " +
         std::to_string(sent) + " sent, " + std::to_string(kept) +
         " not sent, kept for the next run; check KOMDRV_PORT and that the cable's adapter is plugged in\n";
}

// A driver that does not load stops the sending at once, with one plain line.
TEST_F(ChainTest, TelsoWhoseDriverDoesNotLoadStopsAtOnce) {
  add_file("A.ADI", "a");
  add_file("B.ADI", "b");
  const Ran r = run({program("TELSO"), scratch_ / "*.ADI"}, {"KOMDRV_PORT=/dev/ttyNONE9"});
  EXPECT_EQ(r.finished.status, 3);
  EXPECT_EQ(r.err, "KOMDRV: cannot open the port /dev/ttyNONE9: No such file or directory\n" +
                       driver_stopped(0, 2));
  EXPECT_FALSE(aux());
}

// After a run broken off with its driver loaded, a run whose own driver fails
// to load sends nothing, least of all to the port the old driver named; and
// inside a run, an uploader never takes a device that another run loaded.
TEST_F(ChainTest, ADriverLeftByAnotherRunIsNeverUsed) {
  const std::string a = add_file("A.ADI", all_values(600));
  Simulator sim(scratch_ / "sim", {"--timeout=5"});
  ASSERT_TRUE(scratch_.add_file("TELSO.SYS", "DEVICE=" + program("KOMDRV.EXE") + " /b9600 /fr\r\n"));
  const Ran left = run({program("ADDDRV"), scratch_ / "TELSO.SYS"},
                       {"KOMDRV_PORT=" + sim.line(), "KIT_DRIVER_RUN=interrupted-run"});
  ASSERT_EQ(left.finished.status, 0) << left.err;
  ASSERT_TRUE(aux());

  const Ran r = run({program("TELSO"), a}, {"KOMDRV_PORT=/dev/ttyNONE9"});
  EXPECT_EQ(r.finished.status, 3);
  EXPECT_EQ(r.err, "KOMDRV: cannot open the port /dev/ttyNONE9: No such file or directory\n" +
                       driver_stopped(0, 1));
  EXPECT_EQ(r.out.find("Ready to Send"), std::string::npos) << r.out;

  const Ran telsop = run({program("TELSOP"), "-t1", a}, {"KIT_DRIVER_RUN=this-run"});
  EXPECT_EQ(telsop.finished.status, 3);
  EXPECT_EQ(telsop.err, "tarvo: cannot open link (aux)\ntarvo: aux: the driver this run loaded does not provide it (" +
                            program("KOMDRV.EXE") + " on " + sim.line() + " was left by another run)\n");
  sim.finish(1);
  EXPECT_TRUE(sim.received().empty());
}

// The organiser (and its line) gone after the first of five add-ins: the
// sending ends at the first failure with one plain line, not five times
// three lines of tarvo and aux.
TEST_F(ChainTest, AnOrganiserThatVanishesEndsTheSendingWithOneLine) {
  std::vector<std::string> files;
  for (int i = 0; i < 5; ++i) files.push_back(add_file("A" + std::to_string(i) + ".ADI", all_values(700 + i)));
  Simulator sim(scratch_ / "sim", {"--uploads=1"});
  const Ran r = run({program("TELSO"), scratch_ / "*.ADI"}, {"KOMDRV_PORT=" + sim.line(), "TELSO_TIMEOUT=2"});
  EXPECT_EQ(r.finished.status, 3) << r.err;
  EXPECT_EQ(sim.finish().status, 0) << sim.err();
  EXPECT_EQ(sim.received(), std::vector<std::string>{all_values(700)});
  // The second cycle may take the line before the simulator has let it go or
  // find it gone, so which failure ends the sending, and after how many, is
  // not fixed; that it ends at the first, in one line, is. (The test runs
  // alone: no other test's line can have been given the freed name.)
  EXPECT_NE(r.err.find("sending stopped: "), std::string::npos) << r.err;
  EXPECT_TRUE(r.err.ends_with(" not sent, kept for the next run; check that the organiser is on and set to "
                              "receive an add-in, and the cable\n") ||
              r.err.ends_with(driver_stopped(1, 4)))
      << r.err;
  EXPECT_EQ(r.err.find("sending stopped"), r.err.rfind("sending stopped")) << r.err;
  EXPECT_EQ(r.err.find("no loaded driver"), std::string::npos) << r.err;
  EXPECT_FALSE(aux());
}

// The add-ins below a directory, by path relative to it, with their contents.
std::map<std::string, std::string> add_ins_below(const std::string& dir) {
  std::map<std::string, std::string> found;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir)) {
    std::string extension = e.path().extension().string();
    for (char& c : extension) c = dos::ascii_lower(c);
    if (e.is_regular_file() && extension == ".adi") {
      found[fs::relative(e.path(), dir).string()] = kit_test::read_file(e.path().string());
    }
  }
  return found;
}

// FOLMA&TX over a small tree of documents: text at the top and in a
// subdirectory. What it must deliver is what FOLMA makes of the same tree.
class FolmaTxTest : public ChainTest {
 protected:
  void SetUp() override {
    ChainTest::SetUp();
    for (const char* needed : {"FOLMA", "FOLMA&TX", "NKF", "DOCPAK", "BASE.DAT", "DOCTT040.DAT"}) {
      if (!fs::exists(program(needed))) {
        FAIL() << "the kit has no " << needed << ": FOLMA&TX cannot make add-ins";
      }
    }
    ASSERT_TRUE(scratch_.add_directory("docs/trips"));
    fs::copy_file(std::string(KIT_SOURCE_DIR) + "/samples/memo.txt", scratch_ / "docs/memo.txt");
    fs::copy_file(std::string(KIT_SOURCE_DIR) + "/samples/trips/itinerary.txt",
                  scratch_ / "docs/trips/itinerary.txt");
    // The add-ins name their source's path, so FOLMA makes them in the very
    // place FOLMA&TX will, and they are put aside.
    const Ran made = run({program("FOLMA"), scratch_ / "docs"});
    ASSERT_EQ(made.finished.status, 0) << made.err;
    expected_ = add_ins_below(scratch_ / "docs");
    ASSERT_EQ(expected_.size(), 2u) << made.err;
    for (const auto& [name, bytes] : expected_) fs::remove(scratch_ / "docs/" + name);
  }

  std::map<std::string, std::string> expected_;
};

TEST_F(FolmaTxTest, DeliversEveryAddInToTheOrganiserAndDeletesThem) {
  Simulator sim(scratch_ / "sim", {"--uploads=0"});
  const Ran r = run({program("FOLMA&TX"), scratch_ / "docs"}, {"KOMDRV_PORT=" + sim.line()}, 60);
  EXPECT_EQ(r.finished.status, 0) << r.err;
  sim.finish(0.1);
  std::vector<std::string> received = sim.received();
  std::vector<std::string> wanted;
  for (const auto& [name, bytes] : expected_) wanted.push_back(bytes);
  std::sort(received.begin(), received.end());
  std::sort(wanted.begin(), wanted.end());
  EXPECT_TRUE(received == wanted) << received.size() << " received of " << wanted.size() << "\n"
                                  << r.out << r.err << sim.out() << sim.err();
  EXPECT_TRUE(add_ins_below(scratch_ / "docs").empty());
  EXPECT_EQ(r.err.find("kept"), std::string::npos) << r.err;
}

// Without the organiser's port, the first upload's driver does not load: the
// run ends there (status 3) with one plain line, and keeps what it made.
TEST_F(FolmaTxTest, WithoutOrganiserKeepsTheAddInsAndEndsAtTheFirstUpload) {
  const Ran r = run({program("FOLMA&TX"), scratch_ / "docs"}, {"KOMDRV_PORT=/dev/ttyNONE9"}, 60);
  EXPECT_EQ(r.finished.status, 3) << r.err;
  const std::map<std::string, std::string> kept = add_ins_below(scratch_ / "docs");
  ASSERT_EQ(kept.size(), 1u) << r.err;
  EXPECT_EQ(expected_.at(kept.begin()->first), kept.begin()->second);
  EXPECT_NE(r.err.find(driver_stopped(0, 1)), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("tarvo"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("add-ins kept"), std::string::npos) << r.err;
}

// Five documents, the organiser gone after the first one's add-in: FOLMA&TX
// reads no further document once the link has failed.
TEST_F(FolmaTxTest, AnOrganiserThatVanishesAfterTheFirstOfFiveEndsTheRun) {
  ASSERT_TRUE(scratch_.add_directory("five"));
  for (int i = 0; i < 5; ++i) {
    fs::copy_file(std::string(KIT_SOURCE_DIR) + "/samples/memo.txt",
                  scratch_ / ("five/memo" + std::to_string(i) + ".txt"));
  }
  Simulator sim(scratch_ / "sim", {"--uploads=1"});
  const Ran r = run({program("FOLMA&TX"), scratch_ / "five"}, {"KOMDRV_PORT=" + sim.line(), "TELSO_TIMEOUT=2"}, 60);
  EXPECT_EQ(r.finished.status, 3) << r.err;
  EXPECT_EQ(sim.finish().status, 0) << sim.err();
  EXPECT_EQ(sim.received().size(), 1u);
  EXPECT_EQ(add_ins_below(scratch_ / "five").size(), 1u) << r.err;
  EXPECT_EQ(r.err.find("sending stopped"), r.err.rfind("sending stopped")) << r.err;
  EXPECT_NE(r.err.find("sending stopped"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("memo2.txt"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(" sent, 1 not sent\n"), std::string::npos) << r.err;
}

// The processes (zombies aside) whose environment holds the entry.
std::vector<std::string> processes_with(const std::string& entry) {
  std::vector<std::string> found;
  for (const fs::directory_entry& e : fs::directory_iterator("/proc")) {
    const std::string pid = e.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string environ;
    try {
      environ = kit_test::read_file(e.path().string() + "/environ");
    } catch (...) {
      continue;
    }
    if (environ.find(entry + '\0') != std::string::npos) found.push_back(pid);
  }
  return found;
}

// SIGTERM to FOLMA&TX while TELSOP waits on the port: every program of the
// chain ends, the port gets its settings back, and the driver is unloaded.
// (TELSO and TELSOP used to stay, waiting on the port for ever.)
TEST_F(FolmaTxTest, ASignalEndsEveryProgramOfTheChainAndPutsThePortBack) {
  dos::PseudoTerminal line;
  std::string error;
  ASSERT_TRUE(dos::open_pseudo_terminal(&line, &error)) << error;
  const std::string mark = "CHAIN_SIGNAL_TEST=" + std::to_string(::getpid());
  const std::vector<std::string> env = tree_.environment(
      {"KIT_DEVICE_REGISTRY=" + registry_path(), "COMSPEC=" + program("COMMAND"),
       "KOMDRV_PORT=" + line.peer_path(), mark});
  kit_test::Process folma({program("FOLMA&TX"), scratch_ / "docs"}, scratch_ / "run.out", scratch_ / "run.err",
                          env);
  bool held = false;
  for (int i = 0; i < 2000 && !held; ++i) {
    held = !line.peer_settings_unchanged();
    if (!held) ::usleep(10000);
  }
  ASSERT_TRUE(held) << kit_test::read_file(scratch_ / "run.err");
  EXPECT_GE(processes_with(mark).size(), 3u);  // FOLMA&TX, TELSO, TELSOP at least
  ::kill(folma.pid(), SIGTERM);
  const kit_test::Finished f = folma.wait(20);
  EXPECT_FALSE(f.exited);
  EXPECT_EQ(f.status, SIGTERM);
  EXPECT_EQ(processes_with(mark), std::vector<std::string>{});
  EXPECT_TRUE(line.peer_settings_unchanged());
  EXPECT_FALSE(aux());
}

}  // namespace
}  // namespace chain_e2e
