// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/programs/text_command_line.h"

#include <cctype>
#include <string_view>

#include "src/dos/ascii_case.h"
#include "src/dos/path.h"

namespace conv {
namespace {

// "/C" and one to three digits: the width in columns, 2 to 999.
bool columns_option(const std::string& word, std::size_t* columns) {
  std::string_view body;
  // The body is the letter plus the digits, so 2 to 4 characters mean one to three digits, and
  // std::stoul below can neither fail nor overflow.
  if (!dos::switch_body(word, &body) || body.size() < 2 || body.size() > 4 ||
      dos::ascii_upper(body[0]) != 'C')
    return false;
  const std::string_view digits = body.substr(1);
  for (const char c : digits)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  *columns = std::stoul(std::string(digits));
  return true;
}

}  // namespace

bool parse_text_command_line(int argc, char** argv, std::size_t* columns, std::string* input) {
  *columns = 0;
  input->clear();
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    std::size_t c;
    // columns_option also takes 0 and 1, so the lower limit is tested here. "/C1" then fails the
    // next branch too, being an option and not a file name, and the parse ends in false.
    if (columns_option(word, &c) && c >= 2) {
      *columns = c;
    } else if (input->empty() && !columns_option(word, &c)) {
      *input = word;
    } else {
      return false;
    }
  }
  return !input->empty();
}

}  // namespace conv
