// libFuzzer target: the uploaders' option reader on any words. The input is
// split into words at each NUL byte (argv words hold none). What the reader
// settles is checked against the option rules read the plain way: the file is
// the first word without a leading "-", the last -s and -d win, and the speed
// reads as the C library's strtol reads it, held to 32 bits.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "link/uploader_command_line.h"

namespace {

std::vector<std::string> split_words(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) words.emplace_back();
    else words.back().push_back(static_cast<char>(data[i]));
  }
  return words;
}

// strtol skips every white-space character; the uploaders skip only blanks and
// tabs, so the text is given to it from the first other character on.
std::int32_t speed_by_strtol(const std::string& text) {
  const std::size_t start = std::min(text.find_first_not_of(" \t"), text.size());
  const char first = start < text.size() ? text[start] : '\0';
  if (first != '+' && first != '-' && (first < '0' || first > '9')) return 0;
  errno = 0;
  const long value = std::strtol(text.c_str() + start, nullptr, 10);
  return static_cast<std::int32_t>(std::clamp<long>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> words = split_words(data, size);
  uplink::UploaderSettings settings;
  std::string error;
  const uplink::CommandLine verdict = uplink::read_uploader_command_line(words, &settings, &error);

  uplink::UploaderSettings expected;
  for (const std::string& word : words) {
    if (word.empty() || word[0] != '-') {
      if (!expected.file) expected.file = word;
      continue;
    }
    const char letter = word.size() > 1 ? word[1] : '\0';
    if (letter == 'h' || letter == 'v') {
      if (verdict != uplink::CommandLine::usage) std::abort();
      return 0;
    }
    if ((letter != 's' && letter != 'd') || word.size() == 2) {
      const std::string message = word.size() == 2 && (letter == 's' || letter == 'd')
                                      ? "tarvo: argument required\n"
                                      : "tarvo: unknown option " + word + "\n";
      if (verdict != uplink::CommandLine::error || error != message) std::abort();
      return 0;
    }
    if (letter == 's') expected.speed = speed_by_strtol(word.substr(2));
    else expected.device = word.substr(2);
  }
  if (verdict != uplink::CommandLine::run || settings.file != expected.file ||
      settings.device != expected.device || settings.speed != expected.speed) {
    std::abort();
  }
  return 0;
}
