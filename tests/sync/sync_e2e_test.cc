// SPDX-License-Identifier: GPL-3.0-or-later
// veskan against the organiser simulator: what a second sync sends, what a
// change sends, what survives a kill, two syncs at once, and a record that
// cannot be used. Each test has a kit, a state folder and a cache folder of
// its own.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "src/dos/monotonic.h"
#include "src/dos/pseudo_terminal.h"
#include "src/record/record.h"
#include "src/record/sha256.h"
#include "tests/support/bitmap_file.h"
#include "tests/support/kit_copy.h"
#include "tests/support/process.h"
#include "tests/support/test_files.h"

namespace sync_e2e {
namespace {

namespace fs = std::filesystem;

// The organiser simulator on a pseudo-terminal of its own, serving uploads
// until it is stopped, each stored in its own folder.
class Simulator {
 public:
  Simulator(const std::string& dir, std::vector<std::string> options = {}) : dir_(dir) {
    fs::create_directories(dir_);
    std::vector<std::string> argv = {ORGSIM, "--uploads=0", "--out=" + dir_};
    argv.insert(argv.end(), options.begin(), options.end());
    process_.emplace(argv, dir_ + "/sim.out", dir_ + "/sim.err");
    line_ = kit_test::wait_for_line(dir_ + "/sim.out", "orgsim: line ", 10);
  }
  ~Simulator() {
    if (process_ && process_->running()) kill(process_->pid(), SIGTERM);
  }
  const std::string& line() const { return line_; }
  // The checksums of the add-ins it stored, in the order they came.
  std::vector<std::string> received() const {
    std::vector<std::string> sums;
    for (int n = 1; fs::exists(dir_ + "/received-" + std::to_string(n) + ".adi"); ++n) {
      sums.push_back(
          record::sha256_hex(kit_test::read_file(dir_ + "/received-" + std::to_string(n) + ".adi")));
    }
    return sums;
  }

 private:
  std::string dir_;
  std::string line_;
  std::optional<kit_test::Process> process_;
};

class SyncTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(tree_.missing_programs({"veskan", "FOLMA", "DOCPAK", "NKF", "HTOX", "PICPAK"}), "");
  }

  // The kit's environment gives each run the test's state and cache folders.
  std::vector<std::string> settings(std::vector<std::string> more = {}) const {
    more.push_back("KIT_DEVICE_REGISTRY=" + tree_.root() + "/registry/devices");
    return more;
  }
  kit_test::KitRunResult veskan(std::vector<std::string> args, std::vector<std::string> more = {}) const {
    return tree_.run("veskan", args, tree_.root(), settings(std::move(more)));
  }
  kit_test::KitRunResult sync(const Simulator& sim, std::vector<std::string> more_args = {}) const {
    std::vector<std::string> args = {"sync", "--port", sim.line()};
    args.insert(args.end(), more_args.begin(), more_args.end());
    args.push_back("docs");
    return veskan(args);
  }
  // veskan sync of the documents to the simulator, running beside the test.
  kit_test::Process start_sync(const Simulator& sim, const std::string& out, const std::string& err) const {
    return kit_test::Process({tree_.program("veskan"), "sync", "--port", sim.line(), tree_.docs()}, out, err,
                             tree_.environment(settings()));
  }
  std::string record_path() const { return state_ + "/veskan-kit/record.sqlite"; }
  std::vector<record::Row> history(const std::string& organiser = "default") const {
    record::Record record;
    std::string error;
    std::vector<record::Row> rows;
    if (!fs::exists(record_path())) return rows;
    EXPECT_TRUE(record.open(record_path(), &error)) << error;
    EXPECT_TRUE(record.history(organiser, &rows, &error)) << error;
    return rows;
  }
  void add(const std::string& relative, const std::string& contents) {
    ASSERT_TRUE(tree_.add_file(relative, contents)) << relative;
  }

  kit_test::KitCopy tree_{kit_test::CommandLines::in_process};
  std::string state_ = tree_.root() + "/state";  // the kit's XDG_STATE_HOME
};

// Waits, for a minute at most, while the run goes on and `done` is false.
void wait_while_running(kit_test::Process& run, const std::function<bool()>& done) {
  const std::int64_t start = dos::monotonic_microseconds();
  while (!done() && run.running() && dos::monotonic_microseconds() - start < 60000000) usleep(20000);
}

std::size_t count_of(const std::string& text, const std::string& piece) {
  std::size_t n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

// Why a document failed is the step that failed and what it said, told
// whole also when the document's name holds ": ".
TEST_F(SyncTest, TheReasonOfAFailedDocumentIsTheStepsOwn) {
  add("Photo: 1.jpg", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 20));
  std::string bad_depth = kit_test::bitmap_file(8, 8, 24);
  bad_depth[28] = '\x30';  // 30000 bits a pixel
  bad_depth[29] = '\x75';
  add("Map.bmp", bad_depth);
  Simulator sim(tree_.root() + "/sim");
  const kit_test::KitRunResult r = sync(sim);
  // The name the step gives (DOCS\PHOTO: 1.JPG, docs\Map.bmp) is the
  // document's, whatever its case, and holds ": " itself.
  EXPECT_NE(r.out.find("failed: docs/Photo: 1.jpg: PHOLODE: Premature end of JPEG file\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("failed: docs/Map.bmp: MONOCUT: "), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("ended with status"), std::string::npos) << r.out;
}

// A second sync of an unchanged folder sends nothing and ends 0; the add-ins
// are made outside the folder, which holds only the user's files after it.
TEST_F(SyncTest, SecondSyncOfAnUnchangedFolderSendsNothing) {
  add("memo.txt", "a memo\r\n");
  ASSERT_TRUE(tree_.add_directory("sub"));
  add("sub/page.html", "<html><head><title>Page</title></head><body><p>a page</p></body></html>");
  add("sub/logo.bmp", kit_test::bitmap_file(32, 16, 1));
  add("clip.mp4", std::string("\0\0\0\x18"
                              "ftypmp42",
                              12) +
                      std::string(64, '\0'));
  add(".hidden.txt", "not for the organiser");
  const std::vector<std::string> before = tree_.list();
  Simulator sim(tree_.root() + "/sim");

  const kit_test::KitRunResult first = sync(sim);
  EXPECT_EQ(first.status, 0) << first.out << first.err;
  EXPECT_NE(first.out.find("new: docs/memo.txt (1 add-in)\n"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("new: docs/sub/page.html (1 add-in)\n"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("new: docs/sub/logo.bmp ("), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("skipped: docs/clip.mp4: "), std::string::npos) << first.out;
  EXPECT_EQ(first.out.find("hidden"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("3 sent, 0 already on the organiser, 0 failed, 1 skipped\n"), std::string::npos)
      << first.out;
  const std::vector<std::string> received = sim.received();
  EXPECT_EQ(received.size(), history().size());
  std::set<std::string> recorded;
  for (const record::Row& row : history()) {
    recorded.insert(row.addin_sha256);
    EXPECT_EQ(row.port, sim.line());
    EXPECT_EQ(row.program, "veskan");
    EXPECT_EQ(row.document.path.rfind(tree_.docs() + "/", 0), 0u) << row.document.path;
    EXPECT_EQ(row.document.sha256, record::sha256_hex(kit_test::read_file(row.document.path)));
  }
  EXPECT_EQ(recorded, std::set<std::string>(received.begin(), received.end()));
  EXPECT_EQ(tree_.list(), before);
  EXPECT_TRUE(fs::is_empty(tree_.runs())) << "a run's scratch folder was left behind";

  const kit_test::KitRunResult second = sync(sim);
  EXPECT_EQ(second.status, 0) << second.out << second.err;
  EXPECT_EQ(count_of(second.out, "unchanged: "), 3u) << second.out;
  EXPECT_NE(second.out.find("0 sent, 3 already on the organiser, 0 failed, 1 skipped\n"), std::string::npos)
      << second.out;
  EXPECT_EQ(sim.received().size(), received.size());

  // --all sends everything again, for an organiser that was wiped.
  const kit_test::KitRunResult again = sync(sim, {"--all"});
  EXPECT_EQ(again.status, 0) << again.out << again.err;
  EXPECT_EQ(sim.received().size(), 2 * received.size());
  EXPECT_EQ(tree_.list(), before);
}

// One document changed and one new: exactly their add-ins go, and the changed
// one's earlier add-ins are named; forget then tells the record they are gone
// from the organiser, and a removed document shows as gone until forgotten.
TEST_F(SyncTest, ChangedAndNewDocumentsSendTheirAddinsAlone) {
  add("memo.txt", "first memo\r\n");
  add("keep.txt", "stays as it is\r\n");
  add("old.txt", "to be removed\r\n");
  Simulator sim(tree_.root() + "/sim");
  ASSERT_EQ(sync(sim).status, 0);
  const std::size_t first = sim.received().size();
  ASSERT_EQ(first, 3u);

  kit_test::write_file(tree_.docs() + "/memo.txt", "second memo\r\n");
  add("new.txt", "a new memo\r\n");
  const kit_test::KitRunResult page = veskan({"preview", "docs", "-o", "page.html"});
  EXPECT_EQ(page.status, 0) << page.out << page.err;
  EXPECT_NE(page.out.find("2 add-ins shown in page.html\n"), std::string::npos) << page.out;
  const kit_test::KitRunResult r = sync(sim);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("changed: docs/memo.txt (1 add-in)\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  its earlier add-ins are still on the organiser: \"docs\\memo.txt -00\" (sent "),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("veskan forget '" + tree_.docs() + "/memo.txt'"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("new: docs/new.txt (1 add-in)\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("unchanged: docs/keep.txt\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("2 sent, 2 already on the organiser, 0 failed\n"), std::string::npos) << r.out;
  const std::vector<std::string> received = sim.received();
  ASSERT_EQ(received.size(), first + 2);
  const std::vector<record::Row> rows = history();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].addin_sha256, received[4]);
  EXPECT_EQ(rows[1].addin_sha256, received[3]);
  EXPECT_EQ(rows[1].document.path, tree_.docs() + "/memo.txt");

  // keep.txt moves: unchanged by its bytes, and not gone.
  fs::rename(tree_.docs() + "/keep.txt", tree_.docs() + "/kept.txt");
  fs::remove(tree_.docs() + "/old.txt");
  kit_test::KitRunResult status = veskan({"status", "docs"});
  EXPECT_NE(status.out.find("unchanged: docs/kept.txt\n"), std::string::npos) << status.out;
  EXPECT_EQ(status.out.find("keep.txt"), std::string::npos) << status.out;
  EXPECT_EQ(status.status, 0) << status.err;
  EXPECT_NE(
      status.out.find("gone: " + tree_.docs() + "/old.txt: 1 add-in still on the organiser: \"docs\\old.txt"),
      std::string::npos)
      << status.out;
  EXPECT_NE(status.out.find("changed: docs/memo.txt"), std::string::npos) << status.out;

  const kit_test::KitRunResult forgot = veskan({"forget", "docs/memo.txt", "docs/old.txt"});
  EXPECT_EQ(forgot.status, 0) << forgot.out << forgot.err;
  EXPECT_NE(forgot.out.find("forgot 1 add-in of " + tree_.docs() + "/memo.txt (its earlier versions"),
            std::string::npos)
      << forgot.out;
  status = veskan({"status", "docs"});
  EXPECT_EQ(count_of(status.out, "unchanged: "), 3u) << status.out;
  EXPECT_EQ(status.out.find("gone: "), std::string::npos) << status.out;
  EXPECT_NE(status.out.find("0 to send, about 0:00 at 38400 bit/s; 3 already on the organiser"),
            std::string::npos)
      << status.out;

  const kit_test::KitRunResult listed = veskan({"history"});
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(count_of(listed.out, "\n"), 5u) << listed.out;
  EXPECT_EQ(count_of(listed.out, "(forgotten "), 2u) << listed.out;
  EXPECT_EQ(listed.out.find("\"docs\\new.txt -00\""), 22u) << listed.out;
}

// status and --dry-run make nothing in the folder and send nothing (no port
// is even looked for); a document over --max-addins is named with its count.
TEST_F(SyncTest, DryRunAndStatusSendNothing) {
  add("memo.txt", "a memo\r\n");
  std::string big;
  for (int i = 0; big.size() < 200000; ++i) big += "line " + std::to_string(i) + " of a long log\r\n";
  add("big.log", big);
  const std::vector<std::string> before = tree_.list();
  const std::vector<std::string> no_port = {"KOMDRV_PORT=/nonexistent/port"};

  const kit_test::KitRunResult status = veskan({"status", "docs"}, no_port);
  EXPECT_EQ(status.status, 0) << status.err;
  EXPECT_NE(status.out.find("new: docs/memo.txt\n"), std::string::npos) << status.out;
  EXPECT_NE(status.out.find("2 to send, about "), std::string::npos) << status.out;

  const kit_test::KitRunResult dry = veskan({"sync", "--dry-run", "--max-addins", "2", "docs"}, no_port);
  EXPECT_EQ(dry.status, 2) << dry.out << dry.err;
  EXPECT_NE(dry.out.find("new: docs/memo.txt (1 add-in)\n"), std::string::npos) << dry.out;
  EXPECT_NE(dry.out.find("not sent: docs/big.log: would make "), std::string::npos) << dry.out;
  EXPECT_NE(dry.out.find("to send it anyway: veskan sync --max-addins "), std::string::npos) << dry.out;
  EXPECT_NE(dry.out.find("would send 1 add-in ("), std::string::npos) << dry.out;
  EXPECT_NE(
      dry.out.find("1 would be sent, 0 already on the organiser, 0 failed, 1 not sent (too many add-ins)"),
      std::string::npos)
      << dry.out;
  // preview: the page of what would be sent.
  const kit_test::KitRunResult page = veskan({"preview", "docs", "-o", "page.html"}, no_port);
  EXPECT_EQ(page.status, 0) << page.out << page.err;
  EXPECT_NE(page.out.find(" add-ins shown in page.html\n"), std::string::npos) << page.out;
  const std::string html = kit_test::read_file(tree_.root() + "/page.html");
  EXPECT_NE(html.find("MEMO00.adi"), std::string::npos);
  EXPECT_NE(html.find("BIG00.adi"), std::string::npos);
  EXPECT_EQ(tree_.list(), before);
  EXPECT_TRUE(history().empty());
}

// The same document gives the same add-in bytes whenever it is made, so its
// checksum identifies it: FOLMA twice, a second apart, and what sync sent,
// also for pictures whose names share their first six characters (which
// FOLMA numbers) and for a document in a folder below.
TEST_F(SyncTest, TheSameDocumentGivesTheSameAddinBytes) {
  add("memo.txt", "a memo\r\n");
  add("page.htm", "<html><body><p>ページ</p></body></html>");
  add("photo-1.bmp", kit_test::bitmap_file(40, 20, 8));
  add("photo-2.bmp", kit_test::bitmap_file(24, 24, 1));
  ASSERT_TRUE(tree_.add_directory("trip"));
  add("trip/plan.txt", "the plan\r\n");
  const auto made = [this] {
    std::set<std::string> sums;
    const kit_test::KitRunResult r = tree_.run("FOLMA", {"docs"}, tree_.root());
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<fs::path> addins;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(tree_.docs())) {
      if (e.path().extension() == ".adi") addins.push_back(e.path());
    }
    for (const fs::path& path : addins) {
      sums.insert(record::sha256_hex(kit_test::read_file(path)));
      fs::remove(path);
    }
    return sums;
  };
  const std::set<std::string> once = made();
  ASSERT_EQ(once.size(), 5u);
  const std::int64_t start = dos::monotonic_microseconds();
  while (dos::monotonic_microseconds() - start < 1100000) usleep(50000);
  EXPECT_EQ(made(), once);
  Simulator sim(tree_.root() + "/sim");
  ASSERT_EQ(sync(sim).status, 0);
  const std::vector<std::string> received = sim.received();
  EXPECT_EQ(std::set<std::string>(received.begin(), received.end()), once);
}

// A sync killed (SIGKILL) after the organiser stored two of five add-ins:
// the next sync sends the other three, and no add-in reaches it twice.
TEST_F(SyncTest, AKilledSyncIsCompletedByTheNext) {
  for (int i = 1; i <= 5; ++i)
    add("memo" + std::to_string(i) + ".txt", "memo number " + std::to_string(i) + "\r\n");
  std::vector<std::string> received;
  {
    // Each call comes 1.5 s after the uploader opens the line: time to kill
    // the run between two add-ins.
    Simulator sim(tree_.root() + "/sim1", {"--call-delay=1500"});
    const std::string out = tree_.root() + "/killed.out";
    kit_test::Process run = start_sync(sim, out, tree_.root() + "/killed.err");
    // The record takes an add-in at the closing answer, the simulator keeps it
    // once the leave-taking came: the kill waits for both.
    wait_while_running(run, [&] { return history().size() >= 2 && sim.received().size() >= 2; });
    ASSERT_EQ(history().size(), 2u) << kit_test::read_file(out);
    ASSERT_EQ(sim.received().size(), 2u) << kit_test::read_file(out);
    kill(run.pid(), SIGKILL);
    EXPECT_FALSE(run.wait(10).exited);
    received = sim.received();
  }
  EXPECT_EQ(received.size(), 2u);
  Simulator sim(tree_.root() + "/sim2");
  const kit_test::KitRunResult r = sync(sim);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("3 sent, 2 already on the organiser, 0 failed\n"), std::string::npos) << r.out;
  for (const std::string& sum : sim.received()) received.push_back(sum);
  EXPECT_EQ(received.size(), 5u);
  EXPECT_EQ(std::set<std::string>(received.begin(), received.end()).size(), 5u) << "an add-in was sent twice";
  EXPECT_EQ(history().size(), 5u);
  // The killed run's mirror is gone with the next run's.
  EXPECT_TRUE(fs::is_empty(tree_.root() + "/cache/veskan-kit"));
}

// A document of several add-ins whose sync was killed after the first was
// stored is not taken for sent: the next sync sends its other add-ins alone.
TEST_F(SyncTest, ADocumentSentInPartIsCompletedByTheNext) {
  std::string big;
  for (int i = 0; big.size() < 45000; ++i) big += "line " + std::to_string(i) + " of a long log\r\n";
  add("big.txt", big);
  std::vector<std::string> received;
  {
    Simulator sim(tree_.root() + "/sim1", {"--call-delay=1500"});
    const std::string out = tree_.root() + "/killed.out";
    kit_test::Process run = start_sync(sim, out, tree_.root() + "/killed.err");
    // The record takes the add-in at the closing answer, the simulator keeps
    // it once the leave-taking came: the kill waits for both, the next call
    // being held back.
    wait_while_running(run, [&] { return !history().empty() && !sim.received().empty(); });
    ASSERT_EQ(history().size(), 1u) << kit_test::read_file(out);
    ASSERT_EQ(sim.received().size(), 1u) << kit_test::read_file(out);
    kill(run.pid(), SIGKILL);
    run.wait(10);
    received = sim.received();
  }
  const std::size_t made = static_cast<std::size_t>(history()[0].document.addins);
  ASSERT_GE(made, 2u);
  Simulator sim(tree_.root() + "/sim2");
  const kit_test::KitRunResult r = sync(sim);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(
      r.out.find("new: docs/big.txt (" + std::to_string(made) + " add-ins, 1 already on the organiser)\n"),
      std::string::npos)
      << r.out;
  for (const std::string& sum : sim.received()) received.push_back(sum);
  EXPECT_EQ(received.size(), made);
  EXPECT_EQ(std::set<std::string>(received.begin(), received.end()).size(), made);
  EXPECT_NE(sync(sim).out.find("unchanged: docs/big.txt\n"), std::string::npos);
}

// A line that hangs up stops the sending at once with one line, status 3;
// what was confirmed is recorded and the next sync sends the rest.
TEST_F(SyncTest, ALostLineStopsTheSendingAndTheNextSyncSendsTheRest) {
  for (int i = 1; i <= 3; ++i) add("memo" + std::to_string(i) + ".txt", "memo " + std::to_string(i) + "\r\n");
  {
    Simulator sim(tree_.root() + "/sim1", {"--hang-up-after=2000"});
    const kit_test::KitRunResult r = sync(sim);
    EXPECT_EQ(r.status, 3) << r.out << r.err;
    EXPECT_NE(
        r.out.find(
            "sending stopped: 0 add-ins sent and recorded, 3 wait for the next sync; the line was hung up"),
        std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("0 sent, 0 already on the organiser, 0 failed, 3 wait for the next sync\n"),
              std::string::npos)
        << r.out;
  }
  EXPECT_TRUE(history().empty());
  Simulator sim(tree_.root() + "/sim2");
  const kit_test::KitRunResult r = sync(sim);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(sim.received().size(), 3u);
}

// Ctrl-C while the sending waits for the organiser ends it at once with one
// line, status 3; the next sync sends what was not confirmed.
TEST_F(SyncTest, CtrlCStopsTheSendingWithOneLine) {
  for (int i = 1; i <= 3; ++i) add("memo" + std::to_string(i) + ".txt", "memo " + std::to_string(i) + "\r\n");
  {
    Simulator sim(tree_.root() + "/sim1", {"--call-delay=1500"});
    const std::string out = tree_.root() + "/stopped.out";
    kit_test::Process run = start_sync(sim, out, tree_.root() + "/stopped.err");
    wait_while_running(run, [&] { return !history().empty(); });
    ASSERT_EQ(history().size(), 1u) << kit_test::read_file(out);
    kill(run.pid(), SIGINT);
    const kit_test::Finished end = run.wait(20);
    EXPECT_TRUE(end.exited && end.status == 3) << end.status << kit_test::read_file(out);
    EXPECT_NE(
        kit_test::read_file(out).find(
            "sending stopped: 1 add-in sent and recorded, 2 wait for the next sync; stopped by Ctrl-C\n"),
        std::string::npos)
        << kit_test::read_file(out);
  }
  EXPECT_EQ(history().size(), 1u);
  Simulator sim(tree_.root() + "/sim2");
  const kit_test::KitRunResult r = sync(sim);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(sim.received().size(), 2u);
}

// On a terminal the sending shows which add-in of how many is on the line,
// its bytes and the time left.
TEST_F(SyncTest, OnATerminalTheBatchShowsItsProgress) {
  add("one.txt", "the first memo\r\n");
  add("two.txt", "the second memo\r\n");
  Simulator sim(tree_.root() + "/sim");
  dos::PseudoTerminal terminal;
  std::string error;
  ASSERT_TRUE(dos::open_pseudo_terminal(&terminal, &error)) << error;
  kit_test::Process run = start_sync(sim, terminal.peer_path(), tree_.root() + "/run.err");
  std::string shown;
  char buffer[4096];
  const std::int64_t start = dos::monotonic_microseconds();
  while (dos::monotonic_microseconds() - start < 60000000) {
    const bool running = run.running();
    if (terminal.wait_readable(100)) {
      const std::ptrdiff_t n = terminal.read_some(buffer, sizeof buffer);
      if (n > 0) {
        shown.append(buffer, static_cast<std::size_t>(n));
        continue;
      }
    }
    if (!running) break;
  }
  const kit_test::Finished end = run.wait(10);
  EXPECT_TRUE(end.exited && end.status == 0) << shown << kit_test::read_file(tree_.root() + "/run.err");
  EXPECT_NE(shown.find("\radd-in 1 of 2: sent: "), std::string::npos) << shown;
  EXPECT_NE(shown.find("\radd-in 2 of 2: sent: "), std::string::npos) << shown;
  EXPECT_NE(shown.find(" bytes (100%)"), std::string::npos) << shown;
  EXPECT_NE(shown.find("2 sent, 0 already on the organiser, 0 failed"), std::string::npos) << shown;
}

// Two syncs at once, to two organisers under two names on two lines (one
// given with --organiser, one in VESKAN_ORGANISER), both complete and both
// are in the one record.
TEST_F(SyncTest, TwoSyncsAtOnceBothRecord) {
  for (int i = 1; i <= 3; ++i) add("memo" + std::to_string(i) + ".txt", "memo " + std::to_string(i) + "\r\n");
  Simulator home(tree_.root() + "/home"), office(tree_.root() + "/office");
  std::vector<std::unique_ptr<kit_test::Process>> runs;
  runs.push_back(std::make_unique<kit_test::Process>(
      std::vector<std::string>{tree_.program("veskan"), "sync", "--organiser", "home", "--port", home.line(),
                               tree_.docs()},
      tree_.root() + "/home.out", tree_.root() + "/home.err", tree_.environment(settings())));
  runs.push_back(std::make_unique<kit_test::Process>(
      std::vector<std::string>{tree_.program("veskan"), "sync", "--port", office.line(), tree_.docs()},
      tree_.root() + "/office.out", tree_.root() + "/office.err",
      tree_.environment(settings({"VESKAN_ORGANISER=office"}))));
  for (const auto& run : runs) {
    const kit_test::Finished end = run->wait(120);
    EXPECT_TRUE(end.exited && end.status == 0) << end.status;
  }
  EXPECT_EQ(home.received().size(), 3u) << kit_test::read_file(tree_.root() + "/home.err");
  EXPECT_EQ(office.received().size(), 3u) << kit_test::read_file(tree_.root() + "/office.err");
  EXPECT_EQ(history("home").size(), 3u);
  EXPECT_EQ(history("office").size(), 3u);
  EXPECT_TRUE(history().empty());
}

// A damaged record, and one in a state folder that cannot be written: one
// line naming the file and what to do, status 3, nothing sent, the record
// left as it was.
TEST_F(SyncTest, ARecordThatCannotBeUsedStopsBeforeSending) {
  add("memo.txt", "a memo\r\n");
  Simulator sim(tree_.root() + "/sim");
  fs::create_directories(state_ + "/veskan-kit");
  std::string garbage;
  for (int i = 0; i < 3000; ++i) garbage += static_cast<char>((i * 37) ^ 0xa5);
  kit_test::write_file(record_path(), garbage);
  kit_test::KitRunResult r = sync(sim);
  EXPECT_EQ(r.status, 3) << r.out << r.err;
  EXPECT_EQ(r.err, "veskan: " + record_path() +
                       ": the record is damaged (file is not a database); move it aside (mv '" +
                       record_path() + "' '" + record_path() +
                       ".damaged') to start a new one: the next sync "
                       "then sends everything again\n");
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(kit_test::read_file(record_path()) == garbage);
  EXPECT_TRUE(sim.received().empty());

  // A record that is there but cannot be written: as root, the run is made
  // as nobody, for whom the state folder is read-only.
  fs::remove(record_path());
  {
    record::Record made;
    std::string error;
    ASSERT_TRUE(made.open(record_path(), &error)) << error;
  }
  std::vector<std::string> argv;
  if (geteuid() == 0) {
    if (!kit_test::exists("/usr/bin/setpriv")) GTEST_SKIP() << "running as root without setpriv";
    for (const std::string& dir : {tree_.root(), tree_.docs(), tree_.dir()}) chmod(dir.c_str(), 0755);
    chmod(tree_.runs().c_str(), 0777);
    chmod(state_.c_str(), 0755);
    argv = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
  }
  chmod((state_ + "/veskan-kit").c_str(), 0555);
  for (const char* name : {"record.sqlite", "record.sqlite-wal", "record.sqlite-shm"}) {
    chmod((state_ + "/veskan-kit/" + name).c_str(), 0444);
  }
  argv.insert(argv.end(), {tree_.program("veskan"), "sync", "--port", sim.line(), "docs"});
  kit_test::RunOptions options;
  options.cwd = tree_.root();
  options.environment = tree_.environment(settings());
  const kit_test::RunResult ro = kit_test::run_program(argv, options);
  chmod((state_ + "/veskan-kit").c_str(), 0755);
  EXPECT_EQ(ro.status, 3) << ro.out << ro.err;
  EXPECT_EQ(ro.err.rfind("veskan: " + record_path() + ": cannot write the record (", 0), 0u) << ro.err;
  EXPECT_NE(ro.err.find("XDG_STATE_HOME"), std::string::npos) << ro.err;
  EXPECT_EQ(count_of(ro.err, "\n"), 1u) << ro.err;
  EXPECT_TRUE(sim.received().empty());
}

// FOLMA&TX and TELSO still send all they are given, and record what the
// organiser confirmed, with the document each add-in came from: a later sync
// of the folder sends nothing of it. TELSO alone records the add-ins it was
// given under the organiser VESKAN_ORGANISER names, of no known document.
TEST_F(SyncTest, WhatFolmaTxAndTelsoSentASyncDoesNotSendAgain) {
  ASSERT_EQ(tree_.missing_programs({"FOLMA&TX", "TELSO", "TELSOP", "ADDDRV", "DELDRV", "KOMDRV.EXE"}), "");
  add("memo.txt", "a memo\r\n");
  add("page.html", "<html><head><title>Page</title></head><body><p>a page</p></body></html>");
  {
    // KOMDRV.EXE opens the port once as it loads: the simulator serves on.
    Simulator line(tree_.root() + "/line", {"--raw"});
    const kit_test::KitRunResult sent =
        tree_.run("FOLMA&TX", {"docs"}, tree_.root(), settings({"KOMDRV_PORT=" + line.line()}));
    ASSERT_EQ(sent.status, 0) << sent.err;
    ASSERT_EQ(line.received().size(), 2u) << sent.err;
  }
  const std::vector<record::Row> rows = history();
  ASSERT_EQ(rows.size(), 2u);
  std::set<std::string> documents;
  for (const record::Row& row : rows) {
    EXPECT_EQ(row.program, "FOLMA&TX");
    EXPECT_EQ(row.viewer, "txtread");
    EXPECT_EQ(row.document.sha256, record::sha256_hex(kit_test::read_file(row.document.path)))
        << row.document.path;
    documents.insert(row.document.path);
  }
  EXPECT_EQ(documents, (std::set<std::string>{tree_.docs() + "/memo.txt", tree_.docs() + "/page.html"}));

  Simulator sim(tree_.root() + "/sim");
  const kit_test::KitRunResult again = sync(sim);
  EXPECT_EQ(again.status, 0) << again.out << again.err;
  EXPECT_NE(again.out.find("unchanged: docs/memo.txt\n"), std::string::npos) << again.out;
  EXPECT_NE(again.out.find("unchanged: docs/page.html\n"), std::string::npos) << again.out;
  EXPECT_TRUE(sim.received().empty());

  add("game.adi", kit_test::read_file(tree_.root() + "/line/received-1.adi"));
  {
    Simulator line(tree_.root() + "/line2", {"--raw"});
    const kit_test::KitRunResult telso =
        tree_.run("TELSO", {"docs/game.adi"}, tree_.root(),
                  settings({"KOMDRV_PORT=" + line.line(), "VESKAN_ORGANISER=work"}));
    ASSERT_EQ(telso.status, 0) << telso.err;
  }
  const std::vector<record::Row> work = history("work");
  ASSERT_EQ(work.size(), 1u);
  EXPECT_EQ(work[0].program, "TELSO");
  EXPECT_EQ(work[0].document.path, "");
  EXPECT_EQ(work[0].addin_sha256, record::sha256_hex(kit_test::read_file(tree_.docs() + "/game.adi")));
  EXPECT_EQ(history().size(), 2u);
}

// TELSO keeps its letter with a record it cannot use: it says so in one line
// and sends all the same; the damaged record is left as it was.
TEST_F(SyncTest, TelsoSendsWithARecordItCannotUseAndSaysSo) {
  ASSERT_EQ(tree_.missing_programs({"TELSO", "TELSOP", "ADDDRV", "DELDRV", "KOMDRV.EXE"}), "");
  add("game.adi", "an add-in of the user's");
  fs::create_directories(state_ + "/veskan-kit");
  const std::string garbage(3000, '\xa5');
  kit_test::write_file(record_path(), garbage);
  Simulator line(tree_.root() + "/line", {"--raw"});
  const kit_test::KitRunResult telso =
      tree_.run("TELSO", {"docs/game.adi"}, tree_.root(), settings({"KOMDRV_PORT=" + line.line()}));
  EXPECT_EQ(telso.status, 0) << telso.err;
  EXPECT_NE(telso.err.find("TELSO: " + record_path() + ": the record is damaged"), std::string::npos)
      << telso.err;
  EXPECT_NE(telso.err.find("; what is sent now is not recorded\n"), std::string::npos) << telso.err;
  EXPECT_EQ(line.received(),
            std::vector<std::string>{record::sha256_hex(std::string("an add-in of the user's"))});
  EXPECT_EQ(kit_test::read_file(record_path()), garbage);
}

}  // namespace
}  // namespace sync_e2e
