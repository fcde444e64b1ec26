// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/record/record.h"

#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <thread>

#include "src/dos/file.h"
#include "src/dos/scratch_directory.h"

namespace record {
namespace {

// Drives Record through its public calls against SQLite files in scratch directories, so each
// result has passed through a real database. row_of fills a row with fixed sizes, time and port,
// leaving a test to vary the organiser, add-in, document path and checksum; addins_of reduces a
// result to its add-in names, so one comparison checks both membership and order. The RecordTest
// cases share a fixture whose record is already open. The other cases prepare the directory, file
// or environment first and then open or locate the record themselves. Short strings such as "aa"
// serve as checksums, so these tests need the record to accept checksums of any length.
Row row_of(std::string_view organiser, std::string_view addin, std::string_view document_path,
           std::string_view document_sha) {
  Row row;
  row.organiser = organiser;
  row.addin_sha256 = addin;
  row.title = "memo " + std::string(addin);
  row.viewer = "txtread";
  row.addin_size = 30720;
  row.document.path = document_path;
  row.document.size = 120;
  // Far above 2^53, where neighbouring doubles are 256 apart, so a time that went through a
  // floating-point column or variable would come back with its last digits changed.
  row.document.mtime_ns = 1'700'000'000'123'456'789;
  row.document.sha256 = document_sha;
  row.port = "/dev/ttyUSB0";
  row.program = "veskan";
  return row;
}

std::vector<std::string> addins_of(const std::vector<Row>& rows) {
  std::vector<std::string> out;
  for (const Row& row : rows) out.push_back(row.addin_sha256);
  return out;
}

// GoogleTest builds a new fixture for each test, so each starts with its own directory and an
// empty record.
class RecordTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the bodies can take record_ as open.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(record_.open(path_, &error)) << error;
  }
  // Takes the row by value: the id and sent_at that add_row sets go to this copy and are lost to
  // the caller. A test that needs them calls add_row itself. A failed ASSERT leaves only this
  // helper, not the test that called it.
  void add(Row row) {
    std::string error;
    ASSERT_TRUE(record_.add_row(&row, &error)) << error;
  }

  // The order of these members matters: path_ is initialised from dir_, and record_, declared
  // last, is destroyed first, which closes the database before its directory object goes.
  dos::ScratchDirectory dir_;
  std::string path_ = dir_ / "record.sqlite";
  Record record_;
};

// A row keeps every field; sent_at and id are the record's own.
TEST_F(RecordTest, RowKeepsWhatWasSent) {
  Row row = row_of("default", "aa", "/docs/memo.txt", "d1");
  row.title = "メモ";
  std::string error;
  ASSERT_TRUE(record_.add_row(&row, &error)) << error;
  EXPECT_GT(row.id, 0);
  // "2027-01-02T19:30:05Z" has 10 characters of date, the T, 8 of time and the Z: 20.
  EXPECT_EQ(row.sent_at.size(), 20u) << row.sent_at;
  std::vector<Row> rows;
  ASSERT_TRUE(record_.history("default", &rows, &error)) << error;
  ASSERT_EQ(rows.size(), 1u);
  const Row& read = rows[0];
  EXPECT_EQ(read.id, row.id);
  EXPECT_EQ(read.title, "メモ");
  EXPECT_EQ(read.viewer, "txtread");
  EXPECT_EQ(read.addin_size, 30720);
  EXPECT_EQ(read.document.path, "/docs/memo.txt");
  EXPECT_EQ(read.document.size, 120);
  EXPECT_EQ(read.document.mtime_ns, 1'700'000'000'123'456'789);
  EXPECT_EQ(read.document.sha256, "d1");
  EXPECT_EQ(read.port, "/dev/ttyUSB0");
  EXPECT_EQ(read.program, "veskan");
  EXPECT_EQ(read.sent_at, row.sent_at);
  EXPECT_FALSE(read.forgotten());

  // An add-in sent without its document (TELSO given a file) keeps none.
  Row bare = row_of("default", "bb", "", "");
  ASSERT_TRUE(record_.add_row(&bare, &error)) << error;
  // rows still holds the one row of the earlier call; a size of 2 rather than 3 shows that history
  // replaces the contents instead of appending to them.
  ASSERT_TRUE(record_.history("default", &rows, &error)) << error;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].addin_sha256, "bb");
  EXPECT_EQ(rows[0].document.path, "");
  EXPECT_EQ(rows[0].document.sha256, "");
}

// Each organiser holds its own; what one was sent says nothing of another.
TEST_F(RecordTest, OrganisersAreApart) {
  // Both rows name the same document path and checksum, so only the organiser's name can tell them
  // apart in the queries below.
  add(row_of("default", "aa", "/docs/memo.txt", "d1"));
  add(row_of("office", "bb", "/docs/memo.txt", "d1"));
  std::string error;
  bool holds = false;
  for (const auto& [organiser, addin, expected] :
       std::vector<std::tuple<std::string, std::string, bool>>{{"default", "aa", true},
                                                               {"default", "bb", false},
                                                               {"office", "bb", true},
                                                               {"office", "aa", false},
                                                               {"other", "aa", false}}) {
    ASSERT_TRUE(record_.holds_addin(organiser, addin, &holds, &error)) << error;
    EXPECT_EQ(holds, expected) << organiser << " " << addin;
  }
  std::vector<Row> rows;
  ASSERT_TRUE(record_.rows_of_document_sha("office", "d1", &rows, &error)) << error;
  EXPECT_EQ(addins_of(rows), std::vector<std::string>{"bb"});
  ASSERT_TRUE(record_.history("default", &rows, &error)) << error;
  EXPECT_EQ(addins_of(rows), std::vector<std::string>{"aa"});
}

// By checksum and by path, oldest first; history newest first.
TEST_F(RecordTest, RowsOfADocument) {
  // The memo is sent as two add-ins, then once more with other bytes: its path matches a1, a2 and
  // a3, while the checksum "old" matches a1 and a2 only. b1, added in between, must turn up in
  // neither and shows the order in the history.
  add(row_of("default", "a1", "/docs/memo.txt", "old"));
  add(row_of("default", "a2", "/docs/memo.txt", "old"));
  add(row_of("default", "b1", "/docs/other.txt", "other"));
  add(row_of("default", "a3", "/docs/memo.txt", "new"));
  std::string error;
  std::vector<Row> rows;
  ASSERT_TRUE(record_.rows_of_document_sha("default", "old", &rows, &error)) << error;
  EXPECT_EQ(addins_of(rows), (std::vector<std::string>{"a1", "a2"}));
  ASSERT_TRUE(record_.rows_of_document_path("default", "/docs/memo.txt", &rows, &error)) << error;
  EXPECT_EQ(addins_of(rows), (std::vector<std::string>{"a1", "a2", "a3"}));
  ASSERT_TRUE(record_.history("default", &rows, &error)) << error;
  EXPECT_EQ(addins_of(rows), (std::vector<std::string>{"a3", "b1", "a2", "a1"}));
}

// Forgotten rows are no longer held but stay in the history, marked.
TEST_F(RecordTest, ForgetKeepsHistory) {
  add(row_of("default", "a1", "/docs/memo.txt", "d1"));
  add(row_of("default", "a2", "/docs/memo.txt", "d1"));
  add(row_of("default", "b1", "/docs/other.txt", "d2"));
  add(row_of("office", "c1", "/docs/memo.txt", "d1"));
  std::string error;
  // Starts at a value no call can give, as holds below starts at the opposite of what is expected,
  // so a call that succeeds without writing its result is noticed.
  int count = -1;
  ASSERT_TRUE(record_.forget_document("default", "/docs/memo.txt", &count, &error)) << error;
  // a1 and a2 match. b1 has another path, and c1 has the same path but belongs to another
  // organiser.
  EXPECT_EQ(count, 2);
  bool holds = true;
  ASSERT_TRUE(record_.holds_addin("default", "a1", &holds, &error)) << error;
  EXPECT_FALSE(holds);
  ASSERT_TRUE(record_.holds_addin("office", "c1", &holds, &error)) << error;
  EXPECT_TRUE(holds);
  std::vector<Row> rows;
  ASSERT_TRUE(record_.rows_of_document_sha("default", "d1", &rows, &error)) << error;
  EXPECT_TRUE(rows.empty());
  ASSERT_TRUE(record_.history("default", &rows, &error)) << error;
  ASSERT_EQ(rows.size(), 3u);
  // Newest first, the rows are b1, a2, a1: only b1, whose document was not named, is still held.
  EXPECT_FALSE(rows[0].forgotten());
  EXPECT_TRUE(rows[1].forgotten());
  EXPECT_TRUE(rows[2].forgotten());
  // Forgetting again marks nothing more.
  ASSERT_TRUE(record_.forget_document("default", "/docs/memo.txt", &count, &error)) << error;
  EXPECT_EQ(count, 0);
  ASSERT_TRUE(record_.forget_all("default", &count, &error)) << error;
  // Only b1 was left to mark; a1 and a2, already forgotten, are not counted again.
  EXPECT_EQ(count, 1);
  ASSERT_TRUE(record_.holds_addin("office", "c1", &holds, &error)) << error;
  EXPECT_TRUE(holds);
  // By id: only those rows.
  add(row_of("office", "c2", "/docs/memo.txt", "d1"));
  ASSERT_TRUE(record_.history("office", &rows, &error)) << error;
  ASSERT_EQ(rows.size(), 2u);
  // The history is newest first, so rows[1] is the older c1. Its document is also that of c2,
  // which must stay held: the id alone decides.
  ASSERT_TRUE(record_.forget_rows({rows[1].id}, &count, &error)) << error;
  EXPECT_EQ(count, 1);
  ASSERT_TRUE(record_.holds_addin("office", "c1", &holds, &error)) << error;
  EXPECT_FALSE(holds);
  ASSERT_TRUE(record_.holds_addin("office", "c2", &holds, &error)) << error;
  EXPECT_TRUE(holds);
  // The same add-in sent again is held again, by its new row.
  add(row_of("default", "a1", "/docs/memo.txt", "d1"));
  // The old a1 row is still there and still forgotten; one row not forgotten is enough for the
  // add-in to count as held.
  ASSERT_TRUE(record_.holds_addin("default", "a1", &holds, &error)) << error;
  EXPECT_TRUE(holds);
}

// A folder holds the documents at and below it, not its look-alikes.
TEST_F(RecordTest, RowsUnderAFolderAndGoneDocuments) {
  ASSERT_TRUE(dir_.add_directory("docs"));
  // The only one of these documents that is made on disk; the other paths exist only in the
  // record.
  ASSERT_TRUE(dir_.add_file("docs/here.txt", "here"));
  add(row_of("default", "a", dir_ / "docs/here.txt", "d1"));
  add(row_of("default", "b", dir_ / "docs/gone.txt", "d2"));
  // "docs2" begins with the text "docs", so a plain prefix comparison without the separating slash
  // would wrongly take this row in.
  add(row_of("default", "c", dir_ / "docs2/look-alike.txt", "d3"));
  add(row_of("default", "d", dir_ / "docs/sub/deep.txt", "d4"));
  // A row with no document path lies under no folder, not even "/", and cannot count as a gone
  // document.
  add(row_of("default", "e", "", ""));
  std::string error;
  std::vector<Row> rows;
  // A slash at the end of the folder must make no difference to the rows found.
  for (const std::string& folder : {dir_ / "docs", dir_ / "docs/"}) {
    ASSERT_TRUE(record_.rows_under("default", folder, &rows, &error)) << error;
    EXPECT_EQ(addins_of(rows), (std::vector<std::string>{"a", "b", "d"})) << folder;
  }
  ASSERT_TRUE(record_.rows_under("default", "/", &rows, &error)) << error;
  EXPECT_EQ(addins_of(rows), (std::vector<std::string>{"a", "b", "c", "d"}));
  ASSERT_TRUE(record_.rows_of_gone_documents("default", dir_ / "docs", &rows, &error)) << error;
  // a is left out because its file exists. d counts as gone although its whole folder is missing,
  // not just the file.
  EXPECT_EQ(addins_of(rows), (std::vector<std::string>{"b", "d"}));
}

// What one Record adds, another open on the same file sees at once.
TEST_F(RecordTest, ASecondRecordSeesEachRow) {
  Record other;
  std::string error;
  // Opened before the row is added, so the row can only be found by reading the file again, not
  // from anything loaded at opening.
  ASSERT_TRUE(other.open(path_, &error)) << error;
  add(row_of("default", "first", "/docs/a.txt", "d"));
  bool holds = false;
  ASSERT_TRUE(other.holds_addin("default", "first", &holds, &error)) << error;
  EXPECT_TRUE(holds);
}

// Two runs at once, both making a record that was not there, both get every
// row in.
TEST(RecordAtOnce, TwoWritersOnANewRecord) {
  dos::ScratchDirectory dir;
  const std::string path = dir / "record.sqlite";
  // Runs in a thread of its own with its own Record. The outcome goes out through ok because
  // std::thread discards a return value.
  const auto writer = [&path](std::string organiser, bool* ok) {
    Record record;
    std::string error;
    *ok = record.open(path, &error);
    // Stops at the first failed write, so error still holds that failure's message when it is
    // reported below.
    for (int i = 0; *ok && i < 40; ++i) {
      Row row = row_of(organiser, organiser + std::to_string(i), "/docs/a.txt", "d");
      *ok = record.add_row(&row, &error);
    }
    EXPECT_TRUE(*ok) << error;
  };
  bool ok_a = false, ok_b = false;
  std::thread a(writer, "a", &ok_a), b(writer, "b", &ok_b);
  // Both joins must come before ok_a and ok_b are read, and before path, which the writers hold by
  // reference, goes out of scope.
  a.join();
  b.join();
  EXPECT_TRUE(ok_a && ok_b);
  Record record;
  std::string error;
  ASSERT_TRUE(record.open(path, &error)) << error;
  std::vector<Row> rows;
  for (const char* organiser : {"a", "b"}) {
    ASSERT_TRUE(record.history(organiser, &rows, &error)) << error;
    // Each writer adds numbers 0 to 39 under its own name, so a row lost to the other writer shows
    // as a count below 40.
    EXPECT_EQ(rows.size(), 40u) << organiser;
  }
}

// Writes through SQLite directly, passing by Record, so a test can lay down a file Record would
// not make. The statements in sql run in turn, and the connection is closed before the test goes
// on.
void make_foreign(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

// A record of the first version is brought up to this one in place: its
// rows stay, and say nothing of how many add-ins their documents made.
TEST(RecordOpen, FirstVersionIsBroughtUpToDate) {
  dos::ScratchDirectory dir;
  const std::string path = dir / "record.sqlite";
  make_foreign(
      path,
      "CREATE TABLE addins (id INTEGER PRIMARY KEY, organiser TEXT NOT NULL, addin_sha256 TEXT NOT NULL,"
      " title TEXT NOT NULL, viewer TEXT NOT NULL, addin_size INTEGER NOT NULL, document_path TEXT,"
      " document_size INTEGER, document_mtime_ns INTEGER, document_sha256 TEXT, port TEXT NOT NULL,"
      " program TEXT NOT NULL, sent_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now')),"
      " forgotten_at TEXT);"
      "INSERT INTO addins VALUES (1, 'default', 'aa', 'memo', 'txtread', 100, '/docs/memo.txt', 5, 7,"
      " 'd1', '/dev/ttyUSB0', 'TELSO', '2027-01-01T10:00:00Z', NULL);"
      "PRAGMA user_version = 1;");
  Record record;
  std::string error;
  ASSERT_TRUE(record.open(path, &error)) << error;
  Row row = row_of("default", "bb", "/docs/memo.txt", "d1");
  row.document.addins = 2;
  ASSERT_TRUE(record.add_row(&row, &error)) << error;
  std::vector<Row> rows;
  // Both rows carry checksum "d1" and come oldest first: rows[0] is the one from the old table,
  // with 0 for the count it never had, and rows[1] the one just added with 2.
  ASSERT_TRUE(record.rows_of_document_sha("default", "d1", &rows, &error)) << error;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].title, "memo");
  EXPECT_EQ(rows[0].document.addins, 0);
  EXPECT_EQ(rows[1].document.addins, 2);
  Record again;
  // The file now has the new layout, so a second opening must take it as current and not try to
  // upgrade it again.
  ASSERT_TRUE(again.open(path, &error)) << error;
}

// A file that is not this record is reported, named, and left as it was: it
// is never taken for an empty record nor written over.
TEST(RecordOpen, DamagedOrForeignRecordIsReportedAndKept) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
    const char* says;
  };
  // SQLite gives a database user_version 0 until told otherwise, so the notes database has the
  // same version as a brand-new file; it can be told apart only by what it contains. The third
  // case is the reverse: a known version number with no table behind it.
  const std::vector<Case> cases = {
      {"garbage bytes",
       [](const std::string& path) {
         std::string garbage;
         // The first byte is 0x5a, "Z", whereas an SQLite file begins with the text "SQLite format
         // 3".
         for (int i = 0; i < 5000; ++i) garbage += static_cast<char>((i * 131) ^ 0x5a);
         ASSERT_TRUE(dos::write_file(path, garbage, nullptr));
       },
       "damaged"},
      {"another program's database",
       [](const std::string& path) { make_foreign(path, "CREATE TABLE notes (text TEXT)"); }, "damaged"},
      {"our version without the table",
       [](const std::string& path) { make_foreign(path, "PRAGMA user_version = 1"); }, "damaged"},
      {"a newer kit's record",
       [](const std::string& path) {
         make_foreign(path, "CREATE TABLE addins (id INTEGER); PRAGMA user_version = 9");
       },
       "newer kit"},
  };
  for (const Case& c : cases) {
    dos::ScratchDirectory dir;
    const std::string path = dir / "record.sqlite";
    c.make(path);
    std::string before, after, error;
    ASSERT_TRUE(dos::read_file(path, &before, &error)) << error;
    Record record;
    EXPECT_FALSE(record.open(path, &error)) << c.name;
    EXPECT_FALSE(record.is_open());
    EXPECT_NE(error.find(path), std::string::npos) << c.name << ": " << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    ASSERT_TRUE(dos::read_file(path, &after, &error)) << error;
    // Compared inside EXPECT_TRUE so that a failure does not print thousands of binary bytes, as
    // EXPECT_EQ would.
    EXPECT_TRUE(after == before) << c.name << ": the file was changed";
  }
}

TEST(RecordOpen, UnwritablePlaceIsReported) {
  dos::ScratchDirectory dir;
  ASSERT_TRUE(dir.add_file("file", "x"));
  // A regular file stands where the folder should be, so the path cannot be created even by root,
  // whom permission bits would not stop.
  const std::string path = dir / "file/record.sqlite";
  Record record;
  std::string error;
  EXPECT_FALSE(record.open(path, &error));
  EXPECT_NE(error.find(path + ": cannot write the record"), std::string::npos) << error;
  EXPECT_NE(error.find("XDG_STATE_HOME"), std::string::npos) << error;
}

// The default record lies under XDG_STATE_HOME, in a folder of this user's alone.
TEST(RecordOpen, DefaultPathUnderStateHome) {
  dos::ScratchDirectory dir;
  const char* saved = getenv("XDG_STATE_HOME");
  // Copied before setenv, which may invalidate the pointer getenv returned.
  const std::string saved_value = saved != nullptr ? saved : "";
  // Neither "state" nor "deeper" exists yet, so the missing parents have to be made too.
  setenv("XDG_STATE_HOME", (dir / "state/deeper").c_str(), 1);
  std::string path, error;
  // The result is kept and checked only after the variable is restored: an ASSERT here would leave
  // the test early and the changed variable would reach later tests in this process.
  const bool made = default_record_path(&path, &error);
  if (saved != nullptr) {
    setenv("XDG_STATE_HOME", saved_value.c_str(), 1);
  } else {
    unsetenv("XDG_STATE_HOME");
  }
  ASSERT_TRUE(made) << error;
  EXPECT_EQ(path, dir / "state/deeper/veskan-kit/record.sqlite");
  struct stat status;
  ASSERT_EQ(stat((dir / "state/deeper/veskan-kit").c_str(), &status), 0);
  // The mask drops the file-type bits that st_mode also carries.
  EXPECT_EQ(status.st_mode & 0777, 0700u);
}

}  // namespace
}  // namespace record
