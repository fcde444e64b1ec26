// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/common/line_builder.h"

#include "src/common/quote.h"

namespace common {

// Gathers the line piece by piece and keeps the first refusal. After one, name() adds nothing,
// text() still appends, and finish() returns false without touching *line. An empty name adds
// nothing and is no error.
LineBuilder& LineBuilder::text(std::string_view literal) {
  line_ += literal;
  return *this;
}

LineBuilder& LineBuilder::name(std::string_view piece) {
  if (!error_.empty() || piece.empty()) return *this;
  std::string quoted;
  if (!quote_piece(piece, &quoted, &error_)) {
    // finish() takes an empty error_ for success, so a refusal that came without a reason is given
    // one here.
    if (error_.empty()) error_ = std::string(piece) + ": name cannot be used in a command";
    return *this;
  }
  line_ += quoted;
  return *this;
}

bool LineBuilder::finish(std::string* line, std::string* error) const {
  if (!error_.empty()) {
    *error = error_;
    return false;
  }
  *line = line_;
  return true;
}

}  // namespace common
