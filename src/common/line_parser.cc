// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/common/line_parser.h"

namespace common {
namespace {

// Reads a line in one pass, keeping between characters the word being built, the quote state and
// the redirection that still waits for its file. Words leave the splitter through finish_word(),
// where the pending state decides whether a word joins the command's words or becomes a file name.
// The result is written straight into the caller's ParsedLine, so a line refused halfway leaves
// there what was gathered before the fault.
enum class Pending { none, input, output, append };

const char* sign_of(Pending pending) {
  switch (pending) {
    case Pending::input:
      return "<";
    case Pending::output:
      return ">";
    case Pending::append:
      return ">>";
    case Pending::none:
      break;
  }
  return "";
}

// Splits one line, character by character, into words and redirections.
class LineSplitter {
 public:
  LineSplitter(std::string_view line, ParsedLine* parsed, std::string* error)
      : line_(line), parsed_(parsed), error_(error) {}

  bool split() {
    for (std::size_t i = 0; i < line_.size(); ++i) {
      const char c = line_[i];
      if (c == '"') {
        // The quote itself is dropped but starts a word, so "" gives an empty word rather than
        // nothing.
        in_quotes_ = !in_quotes_;
        in_word_ = true;
        continue;
      }
      if (!in_quotes_) {
        if (c == ' ' || c == '\t') {
          finish_word();
          continue;
        }
        if (c == '<' || c == '>') {
          if (!redirection(&i)) return false;
          continue;
        }
        if (c == '|') {
          *error_ = "Pipes are not supported: |";
          return false;
        }
      }
      word_.text += c;
      word_.quoted.push_back(in_quotes_);
      in_word_ = true;
    }
    if (in_quotes_) {
      *error_ = "Missing closing quote";
      return false;
    }
    finish_word();
    // A sign still pending after the last word means that the line ended before its file name.
    return pending_ == Pending::none || missing_file();
  }

 private:
  // A "<", ">" or ">>" at line_[*at]: the next word is its file.
  bool redirection(std::size_t* at) {
    // Ends a word that touches the sign, and gives an earlier redirection its file: in X>out<in,
    // out is stored before < is looked at.
    finish_word();
    if (pending_ != Pending::none) return missing_file();
    if (line_[*at] == '<') {
      pending_ = Pending::input;
    } else if (*at + 1 < line_.size() && line_[*at + 1] == '>') {
      pending_ = Pending::append;
      // Moves the caller's loop index past the second >, which would otherwise be read as a new
      // redirection while this one still waits for its file.
      ++*at;
    } else {
      pending_ = Pending::output;
    }
    return true;
  }

  void finish_word() {
    if (!in_word_) return;
    switch (pending_) {
      case Pending::none:
        parsed_->words.push_back(std::move(word_));
        break;
      case Pending::input:
        parsed_->has_input = true;
        parsed_->input = word_.text;
        break;
      case Pending::output:
      case Pending::append:
        parsed_->output_mode = pending_ == Pending::append ? OutputMode::append : OutputMode::create;
        parsed_->output = word_.text;
        break;
    }
    pending_ = Pending::none;
    // The word may have been moved from, so a fresh one takes its place.
    word_ = Word();
    in_word_ = false;
  }

  bool missing_file() {
    *error_ = std::string("Missing file name after ") + sign_of(pending_);
    return false;
  }

  const std::string_view line_;
  ParsedLine* parsed_;
  std::string* error_;
  Word word_;
  bool in_word_ = false;  // true once the word has a character or a pair of quotes
  bool in_quotes_ = false;
  Pending pending_ = Pending::none;
};

}  // namespace

bool parse_command_line(std::string_view line, ParsedLine* parsed, std::string* error) {
  *parsed = ParsedLine();
  return LineSplitter(line, parsed, error).split();
}

}  // namespace common
