/*
 * Builds a command line by appending literal text unchanged and names in quoted form; the first
 * name that cannot be quoted leaves an error, which finish() reports instead of the line.
 */
#include "batch/command_line.h"

#include "common/quote.h"

namespace batch {

CommandLine& CommandLine::text(std::string_view literal) {
  line_ += literal;
  return *this;
}

CommandLine& CommandLine::name(std::string_view piece) {
  // An empty piece adds nothing, not even quotes.
  if (!error_.empty() || piece.empty()) return *this;
  std::string quoted;
  if (!common::quote_piece(piece, &quoted, &error_)) {
    if (error_.empty()) error_ = std::string(piece) + ": name cannot be used in a command";
    return *this;
  }
  line_ += quoted;
  return *this;
}

bool CommandLine::finish(std::string* line, std::string* error) const {
  if (!error_.empty()) {
    *error = error_;
    return false;
  }
  *line = line_;
  return true;
}

}  // namespace batch
