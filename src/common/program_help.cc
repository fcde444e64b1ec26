// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/common/program_help.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "src/common/kit_version.h"

namespace common {
namespace {

// Builds the help and version texts as strings, and prints one of them when the first argument
// asks for it. answer_help_or_version() lets standard_option() choose, then writes the finished
// text in one go. wrap_words() and status_sentence() make pieces that a caller can put into a
// description, which help_text() copies as it stands.
constexpr std::string_view kStandardOptions =
    "  --help     show this help and end (only as the first argument)\n"
    "  --version  show the version and end (only as the first argument)\n";

void append_usage(std::string_view usage, std::string* text) {
  std::string_view prefix = "Usage: ";
  while (!usage.empty()) {
    const std::size_t end = usage.find('\n');
    // On the last line end is npos, which substr takes as the rest of the text.
    const std::string_view line = usage.substr(0, end);
    *text += prefix;
    *text += line;
    *text += '\n';
    prefix = "   or: ";
    // npos + 1 wraps to 0, so without this the last line would never be removed and the loop would
    // not end.
    if (end == std::string_view::npos) break;
    usage.remove_prefix(end + 1);
  }
}

}  // namespace

std::string help_text(const ProgramHelp& help) {
  std::string text;
  append_usage(help.usage, &text);
  text += help.description;
  text += "\nOptions:\n";
  text += help.options;
  text += kStandardOptions;
  return text;
}

std::string wrap_words(std::string_view text, std::size_t width) {
  std::string wrapped;
  std::size_t line_length = 0;
  std::size_t at = 0;
  while ((at = text.find_first_not_of(" \n", at)) != std::string_view::npos) {
    // The last word may have nothing after it; npos is cut to the text's size so that the next
    // search starts at the end and finds nothing.
    const std::size_t end = std::min(text.find_first_of(" \n", at), text.size());
    const std::string_view word = text.substr(at, end - at);
    // The 1 is the blank before the word: "one two" needs 3 + 1 + 3 = 7. An empty line takes a
    // word of any length, so a long word gets no empty line before it.
    if (line_length > 0 && line_length + 1 + word.size() > width) {
      wrapped += '\n';
      line_length = 0;
    }
    if (line_length > 0) {
      wrapped += ' ';
      ++line_length;
    }
    wrapped += word;
    line_length += word.size();
    at = end;
  }
  if (line_length > 0) wrapped += '\n';
  return wrapped;
}

std::string status_sentence(std::span<const StatusMeaning> statuses) {
  std::string sentence = "It ends with status ";
  for (std::size_t i = 0; i < statuses.size(); ++i) {
    if (i > 0) sentence += ", ";
    sentence += std::to_string(statuses[i].status);
    sentence += ' ';
    sentence += statuses[i].meaning;
  }
  return sentence + ".";
}

std::string version_line(std::string_view name) {
  std::string line(name);
  line += " (VESKAN kit) " KIT_VERSION "\n";
  return line;
}

StandardOption standard_option(int argc, const char* const* argv) {
  if (argc < 2) return StandardOption::none;
  const std::string_view first = argv[1];
  if (first == "--help") return StandardOption::help;
  if (first == "--version") return StandardOption::version;
  return StandardOption::none;
}

std::optional<int> answer_help_or_version(int argc, const char* const* argv, const ProgramHelp& help) {
  const StandardOption option = standard_option(argc, argv);
  if (option == StandardOption::none) return std::nullopt;
  const std::string text = option == StandardOption::help ? help_text(help) : version_line(help.name);
  // fwrite may only fill the buffer, so a full disk can show first at the flush.
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    // The name is a string_view and need not end in a null byte, hence the explicit length.
    std::fprintf(stderr, "%.*s: cannot write standard output\n", static_cast<int>(help.name.size()),
                 help.name.data());
    return 1;
  }
  return 0;
}

}  // namespace common
