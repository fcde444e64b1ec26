// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/drivers/device_lines.h"

#include "src/dos/ascii_case.h"

namespace drivers {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

void skip_blanks(std::string_view* s) {
  while (!s->empty() && is_blank(s->front())) s->remove_prefix(1);
}

// The value after "DEVICE =" when the line is a DEVICE= line.
bool device_value(std::string_view line, std::string_view* value) {
  constexpr std::string_view kKeyword = "DEVICE";
  skip_blanks(&line);
  if (!dos::same_ignoring_case(line.substr(0, kKeyword.size()), kKeyword)) return false;
  line.remove_prefix(kKeyword.size());
  skip_blanks(&line);
  // Refuses longer keywords too: "DEVICEHIGH=a.exe" has "HIGH=a.exe" left here, which does not
  // start with "=".
  if (line.empty() || line.front() != '=') return false;
  line.remove_prefix(1);
  *value = line;
  return true;
}

bool split_words(std::string_view value, std::vector<std::string>* words) {
  std::size_t i = 0;
  while (true) {
    while (i < value.size() && is_blank(value[i])) ++i;
    if (i == value.size()) return true;
    std::string word;
    bool quoted = false;
    for (; i < value.size() && (quoted || !is_blank(value[i])); ++i) {
      // A quote switches the mode and is dropped, wherever it stands in the word: a" "b gives the
      // single word a b, and "" gives an empty word.
      if (value[i] == '"') {
        quoted = !quoted;
      } else {
        word += value[i];
      }
    }
    if (quoted) return false;
    words->push_back(std::move(word));
  }
}

}  // namespace

bool parse_device_lines(std::string_view text, std::vector<DeviceLine>* lines, std::string* error) {
  lines->clear();
  int number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without the npos test the last line would loop forever, since npos + 1 wraps to 0 and takes
    // the whole rest again.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view value;
    if (!device_value(line, &value)) continue;
    std::vector<std::string> words;
    if (!split_words(value, &words)) {
      *error = "line " + std::to_string(number) + ": a double quote is not closed";
      return false;
    }
    // The second test catches DEVICE="" /x, where the first word exists but is empty.
    if (words.empty() || words.front().empty()) {
      *error = "line " + std::to_string(number) + ": DEVICE= names no driver";
      return false;
    }
    DeviceLine device;
    device.driver = std::move(words.front());
    device.options.assign(words.begin() + 1, words.end());
    lines->push_back(std::move(device));
  }
  return true;
}

}  // namespace drivers
