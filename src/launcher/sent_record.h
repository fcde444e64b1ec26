// SPDX-License-Identifier: GPL-3.0-or-later
// TELSO's rows in the record of what each organiser holds (src/record): one
// for every file whose upload the organiser confirmed, so that a later
// `veskan sync` does not send it again. TELSO still sends everything it is
// given; the record only remembers.
#pragma once

#include <string>
#include <string_view>

#include "src/record/record.h"

namespace launcher {

class SentRecord {
 public:
  // Opens the user's record, for the organiser VESKAN_ORGANISER names, the
  // document KIT_SENT_DOCUMENT names (FOLMA&TX sets it; unset, the files are
  // TELSO's own arguments) and the port KOMDRV_PORT names. False with *error
  // (one line naming the record and what to do) when it cannot be opened.
  bool open(std::string* error);

  // Adds the row of the file (as TELSO was given it) the organiser just
  // confirmed, committed at once. A file that is no longer there to be read
  // cannot be known again by its bytes, and is not recorded. False with
  // *error when the row cannot be written.
  bool add(std::string_view file, std::string* error);

 private:
  record::Record record_;
  std::string organiser_;
  record::Document document_;  // its path empty when not known
  std::string port_;
  std::string program_;
};

}  // namespace launcher
