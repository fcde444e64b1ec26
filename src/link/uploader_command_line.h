// SPDX-License-Identifier: GPL-3.0-or-later
// The uploaders' command line: "telso [-dDEVICE] [-sSPEED] file_name", as the
// usage line says, and -tSECONDS and -wSECONDS for the time limits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/link/console.h"
#include "src/link/time_limits.h"

namespace uplink {

inline constexpr std::string_view kUsageLine = "Usage: telso [-dDEVICE] [-sSPEED] file_name\n";

struct UploaderSettings {
  std::string device = "aux";
  std::int32_t speed = 38400;       // as given; check it with is_valid_speed
  std::optional<std::string> file;  // the first word that is not an option
  TimeLimits limits;                // -tSECONDS (each answer), -wSECONDS (the call)
};

// The values of the limit variables, as the environment holds them (null when
// unset).
struct LimitVariables {
  const char* silence = nullptr;  // TELSO_TIMEOUT
  const char* call = nullptr;     // TELSO_CALL_TIMEOUT
};

// The program's own environment.
LimitVariables limit_variables_from_environment();

// Sets the limits that the variables give; false, with *error holding the
// message line, for a value that is no time limit.
bool apply_limit_variables(const LimitVariables& variables, UploaderSettings* settings, std::string* error);

// What the reading of an uploader's command line decided.
enum class CommandLineVerdict {
  run,    // the settings are complete (the file may still be missing)
  usage,  // -h or -v: print the usage text, status 0
  error,  // an option error: *error holds the message line, status 1
};

// Reads the words after the program name, first to last. -h... and -v... end
// the reading at once; so does the first option error. -t and -w override
// what the variables set.
CommandLineVerdict read_uploader_command_line(const std::vector<std::string>& words,
                                              UploaderSettings* settings, std::string* error);

// An uploader's usage text and the stream it goes to.
struct UsageText {
  std::string_view text;
  bool on_standard_error = false;

  void print(Console& console) const;
};

// The settings of a run: the limit variables, then the command line over
// them. Gives the exit status when the program ends before the upload: after
// a bad variable or an option error, its line printed on standard error; or
// when -h or -v asked for the usage text, printed. Nothing when the upload is
// to run (the file may still be missing).
std::optional<int> read_uploader_settings(const std::vector<std::string>& words,
                                          const LimitVariables& variables, const UsageText& usage,
                                          Console& console, UploaderSettings* settings);

// The speed text read as the C library's conversion to a long reads it, in the
// 32 bits of a DOS long: leading blanks and tabs, one sign, the digits up to the
// first other character (none: 0); a value out of range gives the nearest limit.
std::int32_t read_speed_number(std::string_view text);

// 4800, 9600, 19200 or 38400.
bool is_valid_speed(std::int64_t speed);

}  // namespace uplink
