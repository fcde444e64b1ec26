// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/link/console.h"

#include <cstdarg>
#include <cstdio>

namespace uplink {
namespace {

// Writes program text to the standard streams through one shared console, and builds such text
// from printf patterns.
class StandardConsole : public Console {
 public:
  void out(std::string_view text) override { put(stdout, text); }
  void err(std::string_view text) override { put(stderr, text); }

 private:
  static void put(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    // Flushed on each call, so that text without a line end shows at once.
    std::fflush(stream);
  }
};

}  // namespace

Console& standard_console() {
  static StandardConsole console;
  return console;
}

std::string format(const char* pattern, ...) {
  std::va_list args;
  va_start(args, pattern);
  std::va_list again;
  // The measuring pass uses up args, so the writing pass needs its own copy.
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, pattern, args);
  va_end(args);
  std::string text(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  // The extra 1 is for the terminating null, which lands on the string's own.
  if (n > 0) std::vsnprintf(text.data(), text.size() + 1, pattern, again);
  va_end(again);
  return text;
}

}  // namespace uplink
