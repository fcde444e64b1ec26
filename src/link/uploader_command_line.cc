// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/link/uploader_command_line.h"

#include <cstdlib>
#include <limits>

#include "src/common/exit_status.h"

namespace uplink {

// Turns an uploader's environment variables and command-line words into its settings, or into the
// exit status to stop with. read_uploader_settings drives it: the environment goes in first and
// the words second, both writing straight into the same settings, so an option such as -t
// overrides its variable. A failure leaves whatever was stored before it in place. Number parsing
// does not fail: text without digits gives 0, and "9600x" gives 9600.
std::int32_t read_speed_number(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  constexpr std::int64_t kHigh = std::numeric_limits<std::int32_t>::max();
  // The magnitude of the lowest 32-bit value, 2147483648, is one more than the highest, so it
  // needs 64 bits.
  constexpr std::int64_t kLow = -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min());
  const std::int64_t limit = negative ? kLow : kHigh;
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Clamping at each digit keeps the next multiplication far inside 64 bits however long the
    // text is: "-99999999999" stays at 2147483648 and is negated to the 32-bit minimum.
    if (value > limit) value = limit;
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

bool is_valid_speed(std::int64_t speed) {
  return speed == 38400 || speed == 19200 || speed == 9600 || speed == 4800;
}

// The pointers refer to the environment's own storage and are null for unset variables, so use
// them before the environment is changed.
LimitVariables limit_variables_from_environment() {
  return {std::getenv(kSilenceVariable), std::getenv(kCallVariable)};
}

bool apply_limit_variables(const LimitVariables& variables, UploaderSettings* settings, std::string* error) {
  struct Variable {
    const char* name;
    const char* value;
    int* limit;
  };
  const Variable all[] = {{kSilenceVariable, variables.silence, &settings->limits.silence_ms},
                          {kCallVariable, variables.call, &settings->limits.call_ms}};
  for (const Variable& v : all) {
    // An empty variable counts as unset and leaves the limit as it was.
    if (v.value == nullptr || v.value[0] == '\0') continue;
    if (!read_seconds(v.value, v.limit)) {
      *error = std::string("tarvo: invalid time limit ") + v.name + "=" + v.value + "\n";
      return false;
    }
  }
  return true;
}

CommandLineVerdict read_uploader_command_line(const std::vector<std::string>& words,
                                              UploaderSettings* settings, std::string* error) {
  for (const std::string& word : words) {
    if (word.empty() || word[0] != '-') {
      // The first bare word names the file; later ones are ignored.
      if (!settings->file) settings->file = word;
      continue;
    }
    const char letter = word.size() > 1 ? word[1] : '\0';
    // Usage ends the reading at once, so only a bad word before it is reported.
    if (letter == 'h' || letter == 'v') return CommandLineVerdict::usage;
    if (letter == 't' || letter == 'w') {
      int* limit = letter == 't' ? &settings->limits.silence_ms : &settings->limits.call_ms;
      // A value must be joined to its letter: "-t30" is read, while "-t" followed by "30" stops
      // here.
      if (word.size() == 2) {
        *error = "tarvo: argument required\n";
        return CommandLineVerdict::error;
      }
      if (!read_seconds(std::string_view(word).substr(2), limit)) {
        *error = "tarvo: invalid time limit " + word + "\n";
        return CommandLineVerdict::error;
      }
      continue;
    }
    if (letter == 's' || letter == 'd') {
      if (word.size() == 2) {
        *error = "tarvo: argument required\n";
        return CommandLineVerdict::error;
      }
      const std::string_view value = std::string_view(word).substr(2);
      if (letter == 's') {
        settings->speed = read_speed_number(value);
      } else {
        settings->device = std::string(value);
      }
      continue;
    }
    *error = "tarvo: unknown option " + word + "\n";
    return CommandLineVerdict::error;
  }
  return CommandLineVerdict::run;
}

void UsageText::print(Console& console) const {
  if (on_standard_error) {
    console.err(text);
  } else {
    console.out(text);
  }
}

// An empty result means the upload may go on; a status means the caller should exit with it, the
// message already printed.
std::optional<int> read_uploader_settings(const std::vector<std::string>& words,
                                          const LimitVariables& variables, const UsageText& usage,
                                          Console& console, UploaderSettings* settings) {
  std::string error;
  // A bad variable is refused before the words are read, even when they ask for usage.
  if (!apply_limit_variables(variables, settings, &error)) {
    console.err(error);
    return common::kStatusOptionError;
  }
  switch (read_uploader_command_line(words, settings, &error)) {
    case CommandLineVerdict::usage:
      usage.print(console);
      return common::kStatusDone;
    case CommandLineVerdict::error:
      console.err(error);
      return common::kStatusOptionError;
    case CommandLineVerdict::run:
      break;
  }
  return std::nullopt;
}

}  // namespace uplink
