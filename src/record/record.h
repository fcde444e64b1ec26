// SPDX-License-Identifier: GPL-3.0-or-later
// The record of what each organiser holds: one row for every add-in an
// organiser confirmed stored (its closing answer received), with the document
// it came from. The organiser cannot be listed and cannot say who it is, so
// this record is all the kit knows of what lies on it, and an organiser is a
// name the user gives ("default" unless told). The record is an SQLite
// database, by default $XDG_STATE_HOME/veskan-kit/record.sqlite; docs/sync.md
// says what a row holds and how to read it.
//
// Every call commits before it returns: a row added is on disk before the
// next upload starts, and a run killed at any moment loses no row it added.
// Two runs at once, each with its own Record, both write (the second waits its
// turn, up to ten seconds a write).
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace record {

// The organiser when none is named.
inline constexpr std::string_view kDefaultOrganiser = "default";

// The record's file name in its folder, and the folder under the user's state
// folder.
inline constexpr std::string_view kRecordFolder = "veskan-kit";
inline constexpr std::string_view kRecordFile = "record.sqlite";

// The document an add-in was made of, as it was when it was sent.
struct Document {
  std::string path;           // absolute host path; empty: not known
  std::int64_t size = 0;      // bytes
  std::int64_t mtime_ns = 0;  // time of last modification, ns since 1970
  std::string sha256;         // of its bytes, hexadecimal
  // How many add-ins it made, of which this row is one; 0: not known (the
  // sender was not told).
  int addins = 0;
};

// One add-in the organiser confirmed stored.
struct Row {
  std::int64_t id = 0;  // given by add_row, in the order of sending
  std::string organiser;
  std::string addin_sha256;     // of the add-in file's bytes, hexadecimal
  std::string title;            // as the organiser shows it, in UTF-8
  std::string viewer;           // "txtread", "rtrain", "bmpview"
  std::int64_t addin_size = 0;  // bytes of the add-in file
  Document document;
  std::string port;          // the serial port it went over
  std::string program;       // what sent it: "veskan", "TELSO", "FOLMA&TX"
  std::string sent_at;       // UTC, "2027-01-02T19:30:05Z", set by add_row
  std::string forgotten_at;  // UTC; empty while the organiser holds it
  bool forgotten() const { return !forgotten_at.empty(); }
};

// The default record's path, with its folder made (0700) if missing. False
// with *error when the folder cannot be made.
bool default_record_path(std::string* path, std::string* error);

class Record {
 public:
  Record() = default;
  Record(Record&&) noexcept = default;
  Record& operator=(Record&&) noexcept = default;
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;

  // Opens the record at `path`, making it (with its tables) when absent, and
  // checks that it can be read and written. False with *error, one line that
  // names the file and says what to do, when the file is damaged (not a
  // database, or not this record), was made by a newer kit, or cannot be
  // written. A record that cannot be opened must never be taken for an empty
  // one: the caller stops.
  bool open(const std::string& path, std::string* error);
  // The default record (default_record_path).
  bool open_default(std::string* error);
  bool is_open() const { return db_ != nullptr; }
  const std::string& path() const { return path_; }

  // True in *holds when the organiser holds an add-in of these bytes (a row
  // not forgotten).
  bool holds_addin(std::string_view organiser, std::string_view addin_sha256, bool* holds,
                   std::string* error);
  // The rows the organiser holds of the document with these bytes, and of the
  // document at that path (whatever its bytes were), oldest first.
  bool rows_of_document_sha(std::string_view organiser, std::string_view document_sha256,
                            std::vector<Row>* rows, std::string* error);
  bool rows_of_document_path(std::string_view organiser, std::string_view document_path,
                             std::vector<Row>* rows, std::string* error);
  // The rows the organiser holds whose documents lie at or below `folder` (an
  // absolute path; "/" for all), oldest first.
  bool rows_under(std::string_view organiser, std::string_view folder, std::vector<Row>* rows,
                  std::string* error);
  // Those of rows_under whose document is no longer there (no file at its path).
  bool rows_of_gone_documents(std::string_view organiser, std::string_view folder, std::vector<Row>* rows,
                              std::string* error);

  // Adds the row and commits it; sets row->id and row->sent_at. The row's
  // forgotten_at is ignored (a new row is held).
  bool add_row(Row* row, std::string* error);

  // Marks the rows of the document at that path, or every row of the
  // organiser, as no longer on the organiser; they stay in the history.
  // *count: how many rows were marked.
  bool forget_document(std::string_view organiser, std::string_view document_path, int* count,
                       std::string* error);
  bool forget_all(std::string_view organiser, int* count, std::string* error);
  // Marks those rows (by id) so, in one commit.
  bool forget_rows(const std::vector<std::int64_t>& ids, int* count, std::string* error);

  // Every row of the organiser, forgotten ones too, newest first.
  bool history(std::string_view organiser, std::vector<Row>* rows, std::string* error);

 private:
  struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
  };
  std::unique_ptr<sqlite3, Closer> db_;
  std::string path_;
};

}  // namespace record
