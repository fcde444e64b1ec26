// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/programs/monocut_command_line.h"

#include <cctype>

#include "src/dos/ascii_case.h"
#include "src/dos/path.h"
#include "converters/io/file_names.h"

namespace conv {
namespace {

// The roles a word can have. kind() tries the letter options, then the threshold, and calls the
// rest files, so /X and /1234 count as file names.
enum class Word { file, output, dither, full_size, threshold };

bool is_letter_option(const std::string& w, char letter) {
  std::string_view body;
  return dos::switch_body(w, &body) && body.size() == 1 && dos::ascii_upper(body[0]) == letter;
}

bool is_threshold(const std::string& w) {
  std::string_view body;
  if (!dos::switch_body(w, &body) || body.size() > 3) return false;
  for (const char c : body)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

Word kind(const std::string& w) {
  if (is_letter_option(w, 'O')) return Word::output;
  if (is_letter_option(w, 'H')) return Word::dither;
  if (is_letter_option(w, 'F')) return Word::full_size;
  if (is_threshold(w)) return Word::threshold;
  return Word::file;
}

}  // namespace

// Starts from a fresh command, so nothing of an earlier parse survives; after false it may be half
// filled.
bool parse_monocut_command(const std::vector<std::string>& words, MonocutCommand* command) {
  *command = MonocutCommand();
  bool output_given = false, output_is_input = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    switch (kind(w)) {
      case Word::output:
        if (output_given) return false;
        output_given = true;
        // Looks one word ahead: in "/O /H" the /H stays for the next round and /O stands alone,
        // while in "/O OUT" the ++i consumes OUT, which would otherwise count as an input.
        if (i + 1 < words.size() && kind(words[i + 1]) == Word::file) {
          command->output = words[++i];
        } else {
          output_is_input = true;
        }
        break;
      case Word::dither:
        command->options.dither = true;
        break;
      case Word::full_size:
        command->full_size = true;
        break;
      case Word::threshold: {
        // "/150" gives 150; is_threshold lets at most three digits through, so stoi cannot
        // overflow.
        const int value = std::stoi(w.substr(1));
        if (value > 255) return false;
        command->options.threshold = value;
        break;
      }
      case Word::file:
        if (!command->input.empty()) return false;
        command->input = w;
        break;
    }
  }
  if (command->input.empty()) return false;
  // Settled after the loop because the input may come after /O, as in "/O /H PIC.BMP".
  if (output_is_input) command->output = command->input;
  if (!output_given) command->output = with_extension(command->input, ".MON");
  return true;
}

}  // namespace conv
