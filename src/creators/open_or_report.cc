// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/creators/open_or_report.h"

#include <string>

namespace creators {

// Opens a file and reports a failure in one fixed form; the detail open_file puts into error is
// not shown.
bool open_or_report(std::string_view name, dos::OpenMode mode, dos::File* file, std::ostream& err) {
  std::string error;
  if (dos::open_file(name, mode, file, &error)) return true;
  err << name << ":Can't fileopen.\n";
  return false;
}

}  // namespace creators
