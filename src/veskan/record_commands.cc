// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/veskan/record_commands.h"

#include "src/dos/file.h"
#include "src/dos/host_files.h"
#include "src/dos/serial_port.h"
#include "src/record/sha256.h"
#include "src/veskan/sync.h"

namespace veskan {

// Answers three commands from what is already known, without sending anything: the rows sent, the
// rows to drop, and the serial ports. A failed call on the record puts one line on err and ends
// the command with kSomeFailed, while an empty history or port list counts as success. What
// run_forget drops here decides what the next sync takes as still held by the organiser.
int run_history(const CommandLine& line, record::Record& record, std::ostream& out, std::ostream& err) {
  std::vector<record::Row> rows;
  std::string error;
  if (!record.history(line.organiser, &rows, &error)) {
    err << "veskan: " << error << "\n";
    return kSomeFailed;
  }
  if (rows.empty()) {
    out << "nothing was sent to the organiser " << line.organiser << "\n";
    return kAllThere;
  }
  for (const record::Row& row : rows) {
    out << row.sent_at << "  \"" << row.title << "\"  " << row.addin_size << " bytes  "
        << (row.document.path.empty() ? "(no document)" : row.document.path);
    // Forgetting keeps the row in the history, so a forgotten add-in is still listed, with its
    // time.
    if (row.forgotten()) out << "  (forgotten " << row.forgotten_at << ")";
    out << "\n";
  }
  return kAllThere;
}

int run_forget(const CommandLine& line, record::Record& record, std::ostream& out, std::ostream& err) {
  std::string error;
  int count = 0;
  // With --all the paths are not looked at, nor are the files on disk.
  if (line.all) {
    if (!record.forget_all(line.organiser, &count, &error)) {
      err << "veskan: " << error << "\n";
      return kSomeFailed;
    }
    out << "forgot " << count << " add-ins: the next sync sends every document to the organiser "
        << line.organiser << " again\n";
    return kAllThere;
  }
  // A path with nothing to forget turns this to kUsage for good, but the paths after it are still
  // handled.
  int status = kAllThere;
  for (const std::string& given : line.paths) {
    const std::string path = dos::absolute_host_path(given);
    std::vector<record::Row> rows;
    if (!record.rows_under(line.organiser, path, &rows, &error)) {
      err << "veskan: " << error << "\n";
      return kSomeFailed;
    }
    std::vector<std::int64_t> ids;
    std::string present;
    bool earlier_only = false;
    // A document that is gone is not hashed, so earlier_only stays false and all its rows are
    // taken.
    if (dos::file_exists(path) && record::file_sha256(path, &present, &error)) {
      for (const record::Row& row : rows) earlier_only = earlier_only || row.document.sha256 == present;
    }
    for (const record::Row& row : rows) {
      // With rows for the bytes "first" and "second" and "second" on disk, only the row of "first"
      // goes. With "third" on disk no row matches, so both go.
      if (!earlier_only || row.document.sha256 != present) ids.push_back(row.id);
    }
    if (ids.empty()) {
      err << "veskan: " << given << ": the record holds no add-in of it for the organiser " << line.organiser
          << "\n";
      status = kUsage;
      continue;
    }
    if (!record.forget_rows(ids, &count, &error)) {
      err << "veskan: " << error << "\n";
      return kSomeFailed;
    }
    out << "forgot " << count << (count == 1 ? " add-in" : " add-ins") << " of " << path
        << (earlier_only ? " (its earlier versions; the present one stays on the organiser)"
                         : ": the next sync sends it again if it is there")
        << "\n";
  }
  return status;
}

int run_ports(const dos::SerialPortRoots& roots, const std::string& locks, std::ostream& out) {
  const std::vector<dos::SerialPortInfo> ports = dos::list_serial_ports(roots);
  if (ports.empty()) {
    out << "no serial port found\n";
    return kAllThere;
  }
  for (const dos::SerialPortInfo& port : ports) {
    out << port.name << "\n";
    if (port.device != port.name) out << "  device " << port.device << "\n";
    std::string error;
    // The access check and the lock check both take the device rather than the listed name, and
    // neither depends on the other: a port that may not be opened is still told as free or in use.
    if (dos::check_serial_port(port.device, &error)) {
      out << "  you may open it\n";
    } else {
      out << "  you may not open it: " << error << "\n";
    }
    out << (dos::file_locked(port.device, locks) ? "  in use by another program\n" : "  free\n");
  }
  return kAllThere;
}

}  // namespace veskan
