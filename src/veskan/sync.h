// SPDX-License-Identifier: GPL-3.0-or-later
// veskan's sync, status and preview: which documents of the folders are new,
// changed or unchanged for an organiser by the record, the add-ins of those
// that are not unchanged, and the sending of those the organiser does not hold.
#pragma once

#include <ostream>
#include <string>

#include "src/common/exit_status.h"
#include "src/dos/serial_ports.h"
#include "src/link/time_limits.h"
#include "src/record/record.h"
#include "src/veskan/command_line.h"

namespace veskan {

// What a run takes from outside its command line.
struct Surroundings {
  std::string kit_dir;         // where FOLMA lies, ending in "/"
  std::string port_variable;   // KOMDRV_PORT's value; empty when unset
  dos::SerialPortRoots roots;  // where the serial ports are listed
  uplink::TimeLimits limits;   // the waits for the organiser
  bool progress = false;       // standard output is a terminal
};

// The exit statuses, the kit's own: a script tells veskan's outcomes apart as
// it tells FOLMA&TX's.
inline constexpr int kAllThere = common::kStatusDone;
inline constexpr int kUsage = common::kStatusFailed;
inline constexpr int kSomeFailed = common::kStatusSomethingFailed;
inline constexpr int kSendingStopped = common::kStatusUploadFailed;

// sync (with --dry-run: what it would send), status and preview. Lines for
// the user go to `out`, failures to `err`.
int run_sync(const CommandLine& line, const Surroundings& around, record::Record& record, std::ostream& out,
             std::ostream& err);
int run_status(const CommandLine& line, const Surroundings& around, record::Record& record, std::ostream& out,
               std::ostream& err);
int run_preview(const CommandLine& line, const Surroundings& around, record::Record& record,
                std::ostream& out, std::ostream& err);

// "0:09", "2:05", "1:02:03".
std::string clock_time(double seconds);

}  // namespace veskan
