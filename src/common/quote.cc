// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/common/quote.h"

#include <cstdio>

#include "src/common/word.h"

namespace common {
namespace {

// A tab is a blank to COMMAND and is quoted like one; every other control
// character could end or break the line.
bool is_control(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return (u < 0x20 && c != '\t') || u == 0x7f;
}

bool needs_quotes(char c) {
  return c == ' ' || c == '\t' || c == '<' || c == '>' || c == '|' || is_wildcard(c);
}

// The piece with control characters written as \xNN, fit for a message line.
std::string printable(std::string_view piece) {
  std::string shown;
  for (char c : piece) {
    if (is_control(c)) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
      shown += hex;
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace

bool quote_piece(std::string_view piece, std::string* out, std::string* error) {
  bool quote = false;
  for (char c : piece) {
    if (c == '"' || is_control(c)) {
      *error = std::string("cannot use a name holding ") +
               (c == '"' ? "a double quote" : "a control character") + " in a command: " + printable(piece);
      return false;
    }
    quote = quote || needs_quotes(c);
  }
  out->clear();
  if (quote) out->push_back('"');
  out->append(piece);
  if (quote) out->push_back('"');
  return true;
}

}  // namespace common
