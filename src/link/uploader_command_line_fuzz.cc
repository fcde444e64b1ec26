// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the uploaders' option reader on any words. The input is
// split into words at each NUL byte (argv words hold none). What the reader
// settles is checked against the option rules read the plain way: the file is
// the first word without a leading "-", the last -s, -d, -t and -w win, the
// speed reads as the C library's strtol reads it, held to 32 bits, and a time
// limit is seconds with at most three decimals, a day at most.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "src/link/uploader_command_line.h"

namespace {

std::vector<std::string> split_words(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      words.emplace_back();
    else
      words.back().push_back(static_cast<char>(data[i]));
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

// A time limit read the plain way: digits, then at most three more after a
// point; a day at most. In milliseconds.
std::optional<int> limit_by_hand(const std::string& text) {
  const std::size_t point = text.find('.');
  const std::string whole = text.substr(0, point);
  const std::string part = point == std::string::npos ? "" : text.substr(point + 1);
  auto digits = [](const std::string& s) { return s.find_first_not_of("0123456789") == std::string::npos; };
  if (whole.empty() || !digits(whole) || !digits(part) || part.size() > 3) return std::nullopt;
  const std::size_t first = whole.find_first_not_of('0');
  if (first != std::string::npos && whole.size() - first > 5) return std::nullopt;
  const long ms = std::stol(whole) * 1000 + std::stol((part + "000").substr(0, 3));
  if (ms > 86400L * 1000) return std::nullopt;
  return static_cast<int>(ms);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> words = split_words(data, size);
  uplink::UploaderSettings settings;
  std::string error;
  const uplink::CommandLineVerdict verdict = uplink::read_uploader_command_line(words, &settings, &error);

  uplink::UploaderSettings expected;
  for (const std::string& word : words) {
    if (word.empty() || word[0] != '-') {
      if (!expected.file) expected.file = word;
      continue;
    }
    const char letter = word.size() > 1 ? word[1] : '\0';
    if (letter == 'h' || letter == 'v') {
      if (verdict != uplink::CommandLineVerdict::usage) std::abort();
      return 0;
    }
    const bool takes_value = letter == 's' || letter == 'd' || letter == 't' || letter == 'w';
    if (!takes_value || word.size() == 2) {
      const std::string message = word.size() == 2 && takes_value ? "tarvo: argument required\n"
                                                                  : "tarvo: unknown option " + word + "\n";
      if (verdict != uplink::CommandLineVerdict::error || error != message) std::abort();
      return 0;
    }
    if (letter == 't' || letter == 'w') {
      const std::optional<int> limit = limit_by_hand(word.substr(2));
      if (!limit) {
        if (verdict != uplink::CommandLineVerdict::error ||
            error != "tarvo: invalid time limit " + word + "\n") {
          std::abort();
        }
        return 0;
      }
      (letter == 't' ? expected.limits.silence_ms : expected.limits.call_ms) = *limit;
      continue;
    }
    if (letter == 's')
      expected.speed = speed_by_strtol(word.substr(2));
    else
      expected.device = word.substr(2);
  }
  if (verdict != uplink::CommandLineVerdict::run || settings.file != expected.file ||
      settings.device != expected.device || settings.speed != expected.speed ||
      settings.limits.silence_ms != expected.limits.silence_ms ||
      settings.limits.call_ms != expected.limits.call_ms) {
    std::abort();
  }
  return 0;
}
