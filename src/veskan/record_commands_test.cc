// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/veskan/record_commands.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "src/dos/scratch_directory.h"
#include "src/record/sha256.h"

namespace veskan {
namespace {

namespace fs = std::filesystem;

// Runs the history and forget commands against a real record file in a scratch directory, and the
// ports command against a made-up device tree. Rows are put straight into the record by sent(), so
// no sync or organiser is needed. The forget() helper goes through the command line reader, which
// puts its options under test too, and held() reads back what is left.
class RecordCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(record_.open(dir_ / "record.sqlite", &error)) << error;
    ASSERT_TRUE(dir_.add_directory("docs"));
  }
  // Only hashes of the title and bytes are stored, so the document need not exist on disk. A test
  // writes the file itself when forget should find it there.
  void sent(const std::string& organiser, const std::string& title, const std::string& document,
            const std::string& bytes) {
    record::Row row;
    row.organiser = organiser;
    row.addin_sha256 = record::sha256_hex(title);
    row.title = title;
    row.viewer = "txtread";
    row.addin_size = 100;
    row.document.path = document;
    row.document.sha256 = record::sha256_hex(bytes);
    row.port = "/dev/pts/9";
    row.program = "veskan";
    std::string error;
    // A fatal assertion in a helper leaves only the helper; the test that called it goes on.
    ASSERT_TRUE(record_.add_row(&row, &error)) << error;
  }
  std::vector<std::string> held(const std::string& organiser) {
    std::vector<record::Row> rows;
    std::string error;
    EXPECT_TRUE(record_.history(organiser, &rows, &error)) << error;
    std::vector<std::string> titles;
    for (const record::Row& row : rows) {
      // The history also returns forgotten rows, so they are filtered out here; the order stays
      // newest first.
      if (!row.forgotten()) titles.push_back(row.title);
    }
    return titles;
  }
  int forget(std::vector<std::string> words, std::string* out = nullptr) {
    CommandLine line;
    std::string error;
    words.insert(words.begin(), "forget");
    EXPECT_TRUE(read_command_line(words, &line, &error)) << error;
    std::ostringstream o, e;
    const int status = run_forget(line, record_, o, e);
    // Both streams are joined, so a test can look for a message without knowing which one it went
    // to.
    if (out != nullptr) *out = o.str() + e.str();
    return status;
  }

  // Declared before record_ and so destroyed after it: the record is closed before the directory
  // holding its file goes.
  dos::ScratchDirectory dir_;
  record::Record record_;
};

// A changed document loses only its earlier add-ins; a gone one, a folder and
// --all lose all theirs; other organisers keep theirs.
TEST_F(RecordCommandsTest, ForgetTakesWhatIsNoLongerThere) {
  const std::string memo = dir_ / "docs/memo.txt";
  const std::string gone = dir_ / "docs/gone.txt";
  // These bytes match the row "memo second", which makes it the present version and "memo first"
  // an earlier one.
  ASSERT_TRUE(dir_.add_file("docs/memo.txt", "second"));
  sent("default", "memo first", memo, "first");
  sent("default", "memo second", memo, "second");
  sent("default", "gone", gone, "gone");
  sent("office", "memo first", memo, "first");

  std::string said;
  EXPECT_EQ(forget({memo}, &said), 0);
  EXPECT_NE(said.find("forgot 1 add-in of " + memo + " (its earlier versions"), std::string::npos) << said;
  EXPECT_EQ(held("default"), (std::vector<std::string>{"gone", "memo second"}));
  // This file was never written, so its row goes whatever its hash.
  EXPECT_EQ(forget({gone}), 0);
  EXPECT_EQ(held("default"), (std::vector<std::string>{"memo second"}));
  // Nothing more to forget of it: said so, status 1.
  EXPECT_EQ(forget({gone}, &said), 1);
  EXPECT_NE(said.find("holds no add-in of it"), std::string::npos) << said;
  // A folder is not compared by bytes: it takes the rows of the documents under it, here the
  // office row of memo.txt.
  EXPECT_EQ(forget({"--organiser", "office", dir_ / "docs"}), 0);
  EXPECT_EQ(held("office"), std::vector<std::string>{});
  EXPECT_EQ(held("default"), (std::vector<std::string>{"memo second"}));
  // Takes even "memo second", though the file still holds those bytes.
  EXPECT_EQ(forget({"--all"}), 0);
  EXPECT_EQ(held("default"), std::vector<std::string>{});
}

TEST_F(RecordCommandsTest, HistoryNewestFirstWithForgotten) {
  sent("default", "one", dir_ / "docs/a.txt", "a");
  sent("default", "two", dir_ / "docs/b.txt", "b");
  // a.txt was never written, so its only row is forgotten.
  EXPECT_EQ(forget({dir_ / "docs/a.txt"}), 0);
  // Relies on a fresh CommandLine naming the organiser "default".
  CommandLine line;
  std::ostringstream o, e;
  EXPECT_EQ(run_history(line, record_, o, e), 0);
  const std::string text = o.str();
  const std::size_t two = text.find("\"two\"  100 bytes  " + (dir_ / "docs/b.txt"));
  // The match stops before the time of forgetting, which differs from run to run.
  const std::size_t one = text.find("\"one\"  100 bytes  " + (dir_ / "docs/a.txt") + "  (forgotten ");
  EXPECT_NE(two, std::string::npos) << text;
  EXPECT_NE(one, std::string::npos) << text;
  EXPECT_LT(two, one);
  line.organiser = "office";
  std::ostringstream none;
  EXPECT_EQ(run_history(line, record_, none, e), 0);
  EXPECT_EQ(none.str(), "nothing was sent to the organiser office\n");
}

// The ports of a /dev of the test's own: by-id names first, whether this user
// may open each, and whether another program holds it (by the host's list of
// locks).
TEST(Ports, EachPortWithAccessAndHolder) {
  dos::ScratchDirectory dir;
  // Links in the scratch path are resolved first, so the expected names below are spelt the same
  // way as resolved device paths.
  const std::string base = fs::canonical(dir.path()).string();
  dos::SerialPortRoots roots{base + "/dev", base + "/sys"};
  fs::create_directories(base + "/dev/serial/by-id");
  fs::create_directories(base + "/sys/class/tty");
  // Plain files stand in for the devices, which is why both ports are told as "not a terminal".
  ASSERT_TRUE(dir.add_file("dev/ttyUSB0", ""));
  ASSERT_TRUE(dir.add_file("dev/ttyUSB1", ""));
  fs::create_symlink(base + "/dev/ttyUSB0", base + "/dev/serial/by-id/usb-Cable_1234-if00-port0");
  fs::create_symlink(base + "/dev/ttyUSB1", base + "/dev/serial/by-id/usb-Cable_5678-if00-port0");
  struct stat st;
  ASSERT_EQ(stat((base + "/dev/ttyUSB1").c_str(), &st), 0);
  std::ostringstream locks;
  // A line as in /proc/locks: the device numbers in hexadecimal, then the inode in decimal. Major
  // 8 and minor 17 come out as 8:11; std::dec is needed because std::hex stays in force on the
  // stream.
  locks << "1: FLOCK  ADVISORY  WRITE 4242 " << std::hex << major(st.st_dev) << ":" << minor(st.st_dev) << ":"
        << std::dec << st.st_ino << " 0 EOF\n";
  // The first line locks some other file, so ttyUSB1 has to be found by its own device and inode,
  // and ttyUSB0 must stay free.
  ASSERT_TRUE(dir.add_file("locks", "2: POSIX  ADVISORY  WRITE 1 00:01:1 0 EOF\n" + locks.str()));

  std::ostringstream out;
  EXPECT_EQ(run_ports(roots, dir / "locks", out), 0);
  const std::string text = out.str();
  // Position 0 proves that the by-id name comes first, with nothing printed ahead of it.
  EXPECT_EQ(text.find(roots.dev + "/serial/by-id/usb-Cable_1234-if00-port0\n  device " + roots.dev +
                      "/ttyUSB0\n"
                      "  you may not open it: " +
                      roots.dev + "/ttyUSB0: not a terminal\n  free\n"),
            0u)
      << text;
  EXPECT_NE(text.find("ttyUSB1: not a terminal\n  in use by another program\n"), std::string::npos) << text;

  std::ostringstream empty;
  // Roots that do not exist give an empty list and status 0, not an error.
  EXPECT_EQ(run_ports(dos::SerialPortRoots{base + "/none", base + "/none"}, dir / "locks", empty), 0);
  EXPECT_EQ(empty.str(), "no serial port found\n");
}

}  // namespace
}  // namespace veskan
