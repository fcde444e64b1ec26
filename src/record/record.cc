// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/record/record.h"

#include "src/dos/file.h"
#include "src/dos/monotonic.h"
#include "src/dos/user_folders.h"

namespace record {

namespace {

// The schema's version, kept in PRAGMA user_version: a record of a later
// version is left alone, one of an earlier version is brought up to this one.
constexpr int kSchemaVersion = 2;

constexpr const char* kSchema = R"(
CREATE TABLE addins (
  id INTEGER PRIMARY KEY,
  organiser TEXT NOT NULL,
  addin_sha256 TEXT NOT NULL,
  title TEXT NOT NULL,
  viewer TEXT NOT NULL,
  addin_size INTEGER NOT NULL,
  document_path TEXT,
  document_size INTEGER,
  document_mtime_ns INTEGER,
  document_sha256 TEXT,
  document_addins INTEGER,
  port TEXT NOT NULL,
  program TEXT NOT NULL,
  sent_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now')),
  forgotten_at TEXT
);
CREATE INDEX addins_by_addin ON addins (organiser, addin_sha256);
CREATE INDEX addins_by_document ON addins (organiser, document_sha256);
CREATE INDEX addins_by_path ON addins (organiser, document_path);
PRAGMA user_version = 2;
)";

// From each version to the next.
constexpr const char* kUpgrades[] = {
    // 1 to 2: how many add-ins the document made, so that a document the
    // organiser got only some of is told from one it holds whole.
    "ALTER TABLE addins ADD COLUMN document_addins INTEGER; PRAGMA user_version = 2;",
};

// read_row takes the columns by their position here, so the two must change together. Naming them
// also hides a difference between files: document_addins sits in the middle of a new table but at
// the end of one that ALTER TABLE has upgraded.
constexpr const char* kColumns =
    "id, organiser, addin_sha256, title, viewer, addin_size, document_path, document_size, "
    "document_mtime_ns, document_sha256, port, program, sent_at, forgotten_at, document_addins";

// How long a run waits for another's write, and how often it looks again.
constexpr int kBusyWaitMs = 10000;
constexpr int kBusyPauseMs = 20;

// True until kBusyWaitMs have passed since it was made.
class BusyWait {
 public:
  bool more() const { return dos::monotonic_microseconds() - start_ < std::int64_t{kBusyWaitMs} * 1000; }

 private:
  // The clock starts when the object is made, so a retry loop must make it once, before its first
  // try, and not in each round.
  std::int64_t start_ = dos::monotonic_microseconds();
};

// The low byte of an extended SQLite code is its primary code. SQLITE_BUSY_SNAPSHOT, for example,
// is 517, and 517 & 0xff is 5, SQLITE_BUSY.
bool is_busy(int code) { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; }

// "/a/b" gives "/a", "/b" gives "/" and a bare "b" gives ".", so the message that uses it has a
// folder to name in each case.
std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The one line for a failure of SQLite on the record, by what the user can do.
std::string failure(const std::string& path, int code, std::string_view detail) {
  // Extended codes are on once open has set them, so the cases compare the primary code in the low
  // byte.
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return path + ": the record is damaged (" + std::string(detail) + "); move it aside (mv '" + path +
             "' '" + path + ".damaged') to start a new one: the next sync then sends everything again";
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_IOERR:
    case SQLITE_FULL:
      return path + ": cannot write the record (" + std::string(detail) + "); make " + folder_of(path) +
             " writable for you and leave room on its disk, or set XDG_STATE_HOME to a folder you can write";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return path + ": the record is held by another run for too long (" + std::string(detail) +
             "); wait for it to end and try again";
    default:
      return path + ": " + std::string(detail);
  }
}

// A prepared statement; finalised when it goes.
class Statement {
 public:
  // A constructor cannot return the result, so it is kept in code_, and callers ask prepared()
  // before they bind or step. After a failure statement_ stays null, which sqlite3_finalize
  // accepts.
  Statement(sqlite3* db, const char* sql) { code_ = sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); }
  ~Statement() { sqlite3_finalize(statement_); }
  // A copy would finalise the same statement twice.
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool prepared() const { return code_ == SQLITE_OK; }
  int code() const { return code_; }
  void bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the view need not outlive this call. The
    // length is passed because a view need not end in a NUL.
    sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  void bind(int index, std::int64_t value) { sqlite3_bind_int64(statement_, index, value); }
  void bind_null(int index) { sqlite3_bind_null(statement_, index); }
  // SQLITE_ROW, SQLITE_DONE or the failure.
  // A statement that finds the record busy before its first row is tried
  // again for up to ten seconds: the busy handler does not cover every case
  // (another run switching the record to its log, or making its tables).
  int step() {
    // The wait is made in the loop's first part, so the ten seconds cover the tries of this one
    // step together.
    for (const BusyWait wait;;) {
      code_ = sqlite3_step(statement_);
      // Once a row has been handed out there is no retry: a reset would start the query again and
      // give the caller the same rows twice.
      if (rows_ > 0 || !is_busy(code_) || !wait.more()) break;
      // The reset makes the statement ready to run from its start; the bound values survive it.
      sqlite3_reset(statement_);
      dos::sleep_microseconds(kBusyPauseMs * 1000);
    }
    if (code_ == SQLITE_ROW) ++rows_;
    return code_;
  }
  // A NULL column reads as an empty string. sqlite3_column_text is called before
  // sqlite3_column_bytes, so that the length is that of the converted text.
  std::string text(int column) const {
    const unsigned char* text = sqlite3_column_text(statement_, column);
    return text == nullptr ? std::string()
                           : std::string(reinterpret_cast<const char*>(text),
                                         static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
  }
  // SQLite gives 0 for a NULL column, so an unset number cannot be told from a stored 0.
  std::int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }

 private:
  sqlite3_stmt* statement_ = nullptr;
  int code_ = SQLITE_OK;
  int rows_ = 0;
};

// The numbers are positions in kColumns. NULLs become empty strings and zeros: an empty
// forgotten_at means the row still counts, and an empty document path means it was stored without
// a document.
Row read_row(const Statement& s) {
  Row row;
  row.id = s.integer(0);
  row.organiser = s.text(1);
  row.addin_sha256 = s.text(2);
  row.title = s.text(3);
  row.viewer = s.text(4);
  row.addin_size = s.integer(5);
  row.document.path = s.text(6);
  row.document.size = s.integer(7);
  row.document.mtime_ns = s.integer(8);
  row.document.sha256 = s.text(9);
  row.port = s.text(10);
  row.program = s.text(11);
  row.sent_at = s.text(12);
  row.forgotten_at = s.text(13);
  row.document.addins = static_cast<int>(s.integer(14));
  return row;
}

// Matches whole path parts: "/a/b" is under "/a" or "/a/", but "/ab" is not, because the character
// after the folder's name must be a slash. The texts are compared as they stand, with no look at
// the disk.
bool path_at_or_under(std::string_view path, std::string_view folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
  // The root needs its own test: the general one would look for a slash after the folder's text,
  // which for "/x" is the "x".
  if (folder == "/") return !path.empty() && path[0] == '/';
  return path == folder || (path.size() > folder.size() && path.substr(0, folder.size()) == folder &&
                            path[folder.size()] == '/');
}

}  // namespace

// On failure *path is left as it was, and the reason that user_folder gave is wrapped into the
// longer message.
bool default_record_path(std::string* path, std::string* error) {
  std::string folder;
  if (!dos::user_folder(dos::UserFolder::state, kRecordFolder, &folder, error)) {
    *error = "cannot make the folder of the record: " + *error +
             "; make it writable for you, or set XDG_STATE_HOME to a folder you can write";
    return false;
  }
  *path = folder + "/" + std::string(kRecordFile);
  return true;
}

// The connection stays in a local owner while the file is checked, switched to its log and brought
// up to date, and reaches db_ only at the end. A failed open therefore leaves the record without a
// connection, even if it had one before.
bool Record::open(const std::string& path, std::string* error) {
  db_.reset();
  path_ = path;
  sqlite3* db = nullptr;
  const int opened = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // SQLite can give a handle even when opening fails, and that handle must be closed too, so it
  // gets its owner before the result is looked at.
  std::unique_ptr<sqlite3, Closer> owner(db);
  if (opened != SQLITE_OK) {
    *error = failure(path, opened, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(opened));
    return false;
  }
  // From here on the codes can carry detail above the low byte, which is why is_busy and failure
  // mask them.
  sqlite3_extended_result_codes(db, 1);
  // A second run at once waits for the first's write instead of failing.
  sqlite3_busy_timeout(db, kBusyWaitMs);
  // Shared by attempt and the loop below: it tells a failure worth another try from one that ends
  // the open.
  bool busy = false;
  // One whole try, from the first check to the commit. It must leave no transaction open when it
  // fails, or the BEGIN of the next try would fail.
  const auto attempt = [&]() {
    const auto fail = [&](int code) {
      busy = is_busy(code);
      *error = failure(path, code, sqlite3_errmsg(db));
      return false;
    };
    // What the file holds is checked before anything is written to it: a
    // damaged or foreign file is left exactly as it was.
    const auto check = [&](int* version) {
      // The one row holds the version, the number of tables and whether a table named addins
      // exists.
      Statement s(db,
                  "SELECT (SELECT user_version FROM pragma_user_version), "
                  "(SELECT count(*) FROM sqlite_master WHERE type = 'table'), "
                  "(SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'addins')");
      // This is also where a file that is no database shows itself, since opening alone does not
      // read its contents.
      if (!s.prepared() || s.step() != SQLITE_ROW) return fail(s.code());
      *version = static_cast<int>(s.integer(0));
      const bool has_addins = s.integer(2) == 1;
      // Version 0 is accepted only with no tables, as in a file just created. Version 0 with
      // tables, or a later version without addins, is some other program's database; SQLITE_NOTADB
      // picks the message that tells the user to move it aside.
      if ((*version == 0 && s.integer(1) != 0) || (*version != 0 && !has_addins)) {
        *error = failure(path, SQLITE_NOTADB, "a database, but not a record of the kit");
        return false;
      }
      // This test comes before the upgrade loop, which would simply do nothing for a higher
      // version and let the open succeed.
      if (*version > kSchemaVersion) {
        *error = path + ": the record was written by a newer kit (record version " +
                 std::to_string(*version) + ", this kit knows " + std::to_string(kSchemaVersion) +
                 "); use that kit with it";
        return false;
      }
      return true;
    };
    int version = 0;
    if (!check(&version)) return false;
    {
      // Write-ahead logging: readers never wait for a writer, and a write
      // interrupted at any point leaves the last committed state.
      Statement wal(db, "PRAGMA journal_mode = WAL");
      // The switch has to come before BEGIN, as SQLite does not change to or from write-ahead
      // logging inside a transaction. The enclosing block finalises the statement before the
      // transaction starts.
      if (!wal.prepared()) return fail(wal.code());
      if (wal.step() != SQLITE_ROW) return fail(wal.code());
      if (wal.text(0) != "wal") {
        *error = failure(path, SQLITE_READONLY, "cannot keep a write-ahead log beside it");
        return false;
      }
    }
    // IMMEDIATE takes the write lock now, so what the second check reads cannot be changed by
    // another run before the commit. A plain BEGIN would take that lock only at the first write.
    if (const int begun = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        begun != SQLITE_OK) {
      return fail(begun);
    }
    // Another run may have made the tables meanwhile.
    if (!check(&version)) {
      // The failed check has already set the message and busy, so the rollback cannot disturb
      // them.
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    }
    // Version 0 runs kSchema and stops. Version 1 runs kUpgrades[0], which leads to 2. Version 2
    // runs nothing and goes straight to the commit.
    for (int from = version; from < kSchemaVersion; ++from) {
      const char* sql = from == 0 ? kSchema : kUpgrades[from - 1];
      if (const int made = sqlite3_exec(db, sql, nullptr, nullptr, nullptr); made != SQLITE_OK) {
        // The code and the text are taken before ROLLBACK, which would replace the connection's
        // last error with its own result.
        const int code = sqlite3_extended_errcode(db);
        const std::string detail = sqlite3_errmsg(db);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        busy = is_busy(code);
        *error = failure(path, code != SQLITE_OK ? code : made, detail);
        return false;
      }
      // The full schema already is the newest version; going on would add document_addins a second
      // time and fail.
      if (from == 0) break;
    }
    // Committing writes the header even of a record that is already there: a
    // record that can be read but not written is found here, before anything
    // is sent, not after the first upload.
    if (const int committed = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr); committed != SQLITE_OK) {
      const int code = sqlite3_extended_errcode(db);
      const std::string detail = sqlite3_errmsg(db);
      // A COMMIT that fails as busy leaves the transaction open, so it is undone here before the
      // next try begins one.
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      busy = is_busy(code);
      *error = failure(path, code, detail);
      return false;
    }
    return true;
  };
  // Each round starts again from the first check, because the other run may have changed the file
  // meanwhile. After a success *error can still hold the message of an earlier busy round, so the
  // return value is what counts.
  for (const BusyWait wait;;) {
    busy = false;
    if (attempt()) break;
    // The limit is tested between tries only. A try has waits of its own, so the open can take
    // longer than kBusyWaitMs altogether.
    if (!busy || !wait.more()) return false;
    dos::sleep_microseconds(kBusyPauseMs * 1000);
  }
  db_ = std::move(owner);
  return true;
}

bool Record::open_default(std::string* error) {
  std::string path;
  if (!default_record_path(&path, error)) return false;
  return open(path, error);
}

// Forgotten rows do not count, so an add-in whose rows are all forgotten is reported as not held.
// The same add-in may have several rows, as the index is not unique; LIMIT 1 stops at the first.
// On failure *holds is not set.
bool Record::holds_addin(std::string_view organiser, std::string_view addin_sha256, bool* holds,
                         std::string* error) {
  Statement s(
      db_.get(),
      "SELECT 1 FROM addins WHERE organiser = ?1 AND addin_sha256 = ?2 AND forgotten_at IS NULL LIMIT 1");
  if (!s.prepared()) return (*error = failure(path_, s.code(), sqlite3_errmsg(db_.get())), false);
  s.bind(1, organiser);
  s.bind(2, addin_sha256);
  const int r = s.step();
  // Both a row and the plain end are answers here; other codes are failures.
  if (r != SQLITE_ROW && r != SQLITE_DONE)
    return (*error = failure(path_, r, sqlite3_errmsg(db_.get())), false);
  *holds = r == SQLITE_ROW;
  return true;
}

namespace {

// Runs a SELECT of kColumns whose first two parameters are the organiser and
// `key` (skipped when empty).
bool select_rows(sqlite3* db, const std::string& path, const std::string& sql, std::string_view organiser,
                 std::string_view key, std::vector<Row>* rows, std::string* error) {
  Statement s(db, sql.c_str());
  if (!s.prepared()) return (*error = failure(path, s.code(), sqlite3_errmsg(db)), false);
  s.bind(1, organiser);
  // With an empty key a ?2 in the query stays NULL, and a comparison with NULL matches nothing: an
  // empty hash or path finds no rows instead of those without a document.
  if (!key.empty()) s.bind(2, key);
  rows->clear();
  int r;
  while ((r = s.step()) == SQLITE_ROW) rows->push_back(read_row(s));
  // A failure partway leaves the rows read so far in *rows, so callers must not use them after
  // false.
  if (r != SQLITE_DONE) return (*error = failure(path, r, sqlite3_errmsg(db)), false);
  return true;
}

}  // namespace

// Finds a document by its contents whatever its path, so a renamed or copied one is found too; its
// rows may name several paths.
bool Record::rows_of_document_sha(std::string_view organiser, std::string_view document_sha256,
                                  std::vector<Row>* rows, std::string* error) {
  return select_rows(db_.get(), path_,
                     std::string("SELECT ") + kColumns +
                         " FROM addins WHERE organiser = ?1 AND document_sha256 = ?2 AND forgotten_at IS NULL"
                         " ORDER BY id",
                     organiser, document_sha256, rows, error);
}

// Goes by the stored path alone, so the rows may come from different contents that the file has
// had over time. They come in the order in which they were added.
bool Record::rows_of_document_path(std::string_view organiser, std::string_view document_path,
                                   std::vector<Row>* rows, std::string* error) {
  return select_rows(db_.get(), path_,
                     std::string("SELECT ") + kColumns +
                         " FROM addins WHERE organiser = ?1 AND document_path = ?2 AND forgotten_at IS NULL"
                         " ORDER BY id",
                     organiser, document_path, rows, error);
}

// Reads the organiser's rows that have a document and are not forgotten, then filters them by
// folder here, so the cost grows with the whole record and not with the folder. The order by id is
// kept, and *rows is untouched if the query fails.
bool Record::rows_under(std::string_view organiser, std::string_view folder, std::vector<Row>* rows,
                        std::string* error) {
  std::vector<Row> all;
  if (!select_rows(
          db_.get(), path_,
          std::string("SELECT ") + kColumns +
              " FROM addins WHERE organiser = ?1 AND document_path IS NOT NULL AND forgotten_at IS NULL"
              " ORDER BY id",
          organiser, {}, &all, error)) {
    return false;
  }
  rows->clear();
  for (Row& row : all) {
    if (path_at_or_under(row.document.path, folder)) rows->push_back(std::move(row));
  }
  return true;
}

// Narrows rows_under to documents whose path no longer has anything on the disk. The disk is asked
// once for each row, so a document with three add-ins is looked up three times.
bool Record::rows_of_gone_documents(std::string_view organiser, std::string_view folder,
                                    std::vector<Row>* rows, std::string* error) {
  std::vector<Row> under;
  if (!rows_under(organiser, folder, &under, error)) return false;
  rows->clear();
  for (Row& row : under) {
    if (!dos::anything_at_host_path(row.document.path)) rows->push_back(std::move(row));
  }
  return true;
}

// Stores the row and fills in the id and sending time that the database chose, which RETURNING
// hands back. After a failure the row may already have been changed, so its id counts only when
// the result is true.
bool Record::add_row(Row* row, std::string* error) {
  Statement s(db_.get(),
              "INSERT INTO addins (organiser, addin_sha256, title, viewer, addin_size, document_path, "
              "document_size, document_mtime_ns, document_sha256, port, program, document_addins) "
              "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12) RETURNING id, sent_at");
  if (!s.prepared()) return (*error = failure(path_, s.code(), sqlite3_errmsg(db_.get())), false);
  s.bind(1, row->organiser);
  s.bind(2, row->addin_sha256);
  s.bind(3, row->title);
  s.bind(4, row->viewer);
  s.bind(5, row->addin_size);
  // Without a path the four document columns are NULL, whatever else the document holds. That
  // keeps the row out of rows_under, which asks for a path that is not NULL.
  if (row->document.path.empty()) {
    for (int i = 6; i <= 9; ++i) s.bind_null(i);
  } else {
    s.bind(6, row->document.path);
    s.bind(7, row->document.size);
    s.bind(8, row->document.mtime_ns);
    s.bind(9, row->document.sha256);
  }
  // A count of zero or less is stored as NULL, meaning not known, the same as in rows from before
  // that column existed. read_row gives both back as 0.
  if (row->document.path.empty() || row->document.addins <= 0) {
    s.bind_null(12);
  } else {
    s.bind(12, std::int64_t{row->document.addins});
  }
  s.bind(10, row->port);
  s.bind(11, row->program);
  if (s.step() != SQLITE_ROW) return (*error = failure(path_, s.code(), sqlite3_errmsg(db_.get())), false);
  // These must be read before the next step, which ends the row they come from.
  row->id = s.integer(0);
  row->sent_at = s.text(1);
  row->forgotten_at.clear();
  // The statement ends (and the row is committed) only when stepped to its end.
  if (s.step() != SQLITE_DONE) return (*error = failure(path_, s.code(), sqlite3_errmsg(db_.get())), false);
  return true;
}

namespace {

// Marks rows with the time instead of deleting them, so history still shows them. Both queries
// skip rows already marked, which keeps the first time and leaves such rows out of *count.
bool forget(sqlite3* db, const std::string& path, const char* sql, std::string_view organiser,
            std::string_view document_path, int* count, std::string* error) {
  Statement s(db, sql);
  if (!s.prepared()) return (*error = failure(path, s.code(), sqlite3_errmsg(db)), false);
  s.bind(1, organiser);
  // forget_all passes no path and its query has no ?2, so there is nothing to bind.
  if (!document_path.empty()) s.bind(2, document_path);
  if (s.step() != SQLITE_DONE) return (*error = failure(path, s.code(), sqlite3_errmsg(db)), false);
  *count = sqlite3_changes(db);
  return true;
}

}  // namespace

bool Record::forget_document(std::string_view organiser, std::string_view document_path, int* count,
                             std::string* error) {
  // An empty path would leave ?2 unbound and match nothing; the same answer, zero rows, is given
  // without touching the database.
  if (document_path.empty()) return (*count = 0, true);
  return forget(db_.get(), path_,
                "UPDATE addins SET forgotten_at = strftime('%Y-%m-%dT%H:%M:%SZ', 'now') "
                "WHERE organiser = ?1 AND document_path = ?2 AND forgotten_at IS NULL",
                organiser, document_path, count, error);
}

bool Record::forget_all(std::string_view organiser, int* count, std::string* error) {
  return forget(db_.get(), path_,
                "UPDATE addins SET forgotten_at = strftime('%Y-%m-%dT%H:%M:%SZ', 'now') "
                "WHERE organiser = ?1 AND forgotten_at IS NULL",
                organiser, {}, count, error);
}

// Works by id alone, across organisers, so the caller must have picked the ids for the right one.
// An id given twice, or already forgotten, does not raise the count.
bool Record::forget_rows(const std::vector<std::int64_t>& ids, int* count, std::string* error) {
  *count = 0;
  if (ids.empty()) return true;
  std::string list;
  // {3, 7} becomes "3, 7". Joining the ids into the SQL text is possible because they are integers
  // and can hold no quotes or other SQL.
  for (std::int64_t id : ids) list += (list.empty() ? "" : ", ") + std::to_string(id);
  const std::string sql =
      "UPDATE addins SET forgotten_at = strftime('%Y-%m-%dT%H:%M:%SZ', 'now') "
      "WHERE id IN (" +
      list + ") AND forgotten_at IS NULL";
  Statement s(db_.get(), sql.c_str());
  if (!s.prepared()) return (*error = failure(path_, s.code(), sqlite3_errmsg(db_.get())), false);
  if (s.step() != SQLITE_DONE) return (*error = failure(path_, s.code(), sqlite3_errmsg(db_.get())), false);
  *count = sqlite3_changes(db_.get());
  return true;
}

// Unlike the other queries it has no condition on forgotten_at, so forgotten rows are included,
// and it gives the newest row first.
bool Record::history(std::string_view organiser, std::vector<Row>* rows, std::string* error) {
  return select_rows(db_.get(), path_,
                     std::string("SELECT ") + kColumns + " FROM addins WHERE organiser = ?1 ORDER BY id DESC",
                     organiser, {}, rows, error);
}

}  // namespace record
