// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: COMMAND's line parser, on any line and on lines built with
// the line builder and its quoting helper. The input is split at NUL bytes into pieces. The whole
// input is parsed as one line; then each non-empty piece is quoted, and the
// quoted pieces after a command word must parse back into exactly those words,
// with every wildcard character marked as quoted and no redirection; joined
// with nothing between them (as a path is built from its pieces) they must
// parse as the one word they spell.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "src/common/line_builder.h"
#include "src/common/line_parser.h"
#include "src/common/quote.h"

namespace {

bool ends_word_or_starts_redirection(char c) {
  return c == ' ' || c == '\t' || c == '<' || c == '>' || c == '|';
}

// Whatever the line, a parsed word carries one flag per byte, holds no double
// quote (quotes only group), and a character that ends a word or starts a
// redirection stands in it only where it was quoted.
void check_any_line(std::string_view line) {
  common::ParsedLine parsed;
  std::string error;
  if (!common::parse_command_line(line, &parsed, &error)) {
    if (error.empty()) std::abort();
    return;
  }
  for (const common::Word& word : parsed.words) {
    if (word.quoted.size() != word.text.size()) std::abort();
    for (std::size_t i = 0; i < word.text.size(); ++i) {
      const char c = word.text[i];
      if (c == '"' || (ends_word_or_starts_redirection(c) && !word.quoted[i])) std::abort();
    }
  }
}

// The helper refuses exactly the pieces that hold a double quote or a control
// character (a tab is a blank, not a control character, to COMMAND).
bool must_refuse(std::string_view piece) {
  for (char c : piece) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || (u < 0x20 && c != '\t') || u == 0x7f) return true;
  }
  return false;
}

void check_one_word(const common::Word& word, std::string_view expected) {
  if (word.text != expected) std::abort();
  for (std::size_t i = 0; i < word.text.size(); ++i) {
    if (common::is_wildcard(word.text[i]) && !word.quoted[i]) std::abort();
  }
}

void check_quoted_pieces(const std::vector<std::string>& pieces) {
  common::LineBuilder separate, joined_builder;
  separate.text("COPY");
  joined_builder.text("DEL ");
  std::string joined;
  std::vector<std::string> accepted;
  for (const std::string& piece : pieces) {
    if (piece.empty()) continue;
    std::string quoted, error;
    const bool ok = common::quote_piece(piece, &quoted, &error);
    if (ok == must_refuse(piece) || (!ok && error.empty())) std::abort();
    if (!ok) continue;
    separate.text(" ").name(piece);
    joined_builder.name(piece);
    joined += piece;
    accepted.push_back(piece);
  }
  std::string line, error;
  common::ParsedLine parsed;
  if (!separate.finish(&line, &error) || !common::parse_command_line(line, &parsed, &error)) std::abort();
  if (parsed.has_input || parsed.output_mode != common::OutputMode::none) std::abort();
  if (parsed.words.size() != accepted.size() + 1) std::abort();
  for (std::size_t w = 0; w < accepted.size(); ++w) check_one_word(parsed.words[w + 1], accepted[w]);

  if (accepted.empty()) return;
  if (!joined_builder.finish(&line, &error) || !common::parse_command_line(line, &parsed, &error))
    std::abort();
  if (parsed.has_input || parsed.output_mode != common::OutputMode::none) std::abort();
  if (parsed.words.size() != 2) std::abort();
  check_one_word(parsed.words[1], joined);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  check_any_line(input);
  std::vector<std::string> pieces(1);
  for (char c : input) {
    if (c == '\0')
      pieces.emplace_back();
    else
      pieces.back().push_back(c);
  }
  check_quoted_pieces(pieces);
  return 0;
}
