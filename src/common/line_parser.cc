#include "common/line_parser.h"

namespace common {
namespace {

enum class Pending { none, input, output, append };

const char* sign_of(Pending pending) {
  switch (pending) {
    case Pending::input: return "<";
    case Pending::output: return ">";
    case Pending::append: return ">>";
    case Pending::none: break;
  }
  return "";
}

}  // namespace

bool parse_command_line(std::string_view line, ParsedLine* parsed, std::string* error) {
  *parsed = ParsedLine();
  Word word;
  bool in_word = false;  // true once the word has a character or a pair of quotes
  bool in_quotes = false;
  Pending pending = Pending::none;

  auto missing_file = [&]() {
    *error = std::string("Missing file name after ") + sign_of(pending);
    return false;
  };
  auto finish_word = [&]() {
    if (!in_word) return;
    switch (pending) {
      case Pending::none: parsed->words.push_back(std::move(word)); break;
      case Pending::input:
        parsed->has_input = true;
        parsed->input = word.text;
        break;
      case Pending::output:
      case Pending::append:
        parsed->output_mode = pending == Pending::append ? OutputMode::append : OutputMode::create;
        parsed->output = word.text;
        break;
    }
    pending = Pending::none;
    word = Word();
    in_word = false;
  };

  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      in_quotes = !in_quotes;
      in_word = true;
      continue;
    }
    if (!in_quotes) {
      if (c == ' ' || c == '\t') {
        finish_word();
        continue;
      }
      if (c == '<' || c == '>') {
        finish_word();
        if (pending != Pending::none) return missing_file();
        if (c == '<') {
          pending = Pending::input;
        } else if (i + 1 < line.size() && line[i + 1] == '>') {
          pending = Pending::append;
          ++i;
        } else {
          pending = Pending::output;
        }
        continue;
      }
      if (c == '|') {
        *error = "Pipes are not supported: |";
        return false;
      }
    }
    word.text += c;
    word.quoted.push_back(in_quotes);
    in_word = true;
  }
  if (in_quotes) {
    *error = "Missing closing quote";
    return false;
  }
  finish_word();
  if (pending != Pending::none) return missing_file();
  return true;
}

}  // namespace common
