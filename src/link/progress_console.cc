// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/link/progress_console.h"

#include <cctype>
#include <string>

#include "src/dos/file.h"
#include "src/dos/monotonic.h"
#include "src/dos/terminal.h"
#include "src/link/uploader_command_line.h"

namespace uplink {
namespace {

// "\rLABEL: COUNT ", the piece the transfer writes after every block read.
bool read_progress(std::string_view text, std::string_view* label, std::int64_t* count) {
  if (text.size() < 5 || text.front() != '\r' || text.back() != ' ') return false;
  const std::size_t colon = text.find(": ");
  // A colon at index 1 would leave no label between it and the carriage return.
  if (colon == std::string_view::npos || colon < 2) return false;
  // In "\rsent: " the blank after the colon is also the last character. The length then wraps
  // round, but the start equals the size, so substr gives an empty view and the next check refuses
  // it.
  const std::string_view digits = text.substr(colon + 2, text.size() - colon - 3);
  // Twelve digits keep the count below 10^12, so count * 100 and the rate's product with 1000000
  // fit in 64 bits.
  if (digits.empty() || digits.size() > 12) return false;
  std::int64_t n = 0;
  for (char c : digits) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    n = n * 10 + (c - '0');
  }
  *label = text.substr(1, colon - 1);
  *count = n;
  return true;
}

std::string minutes_and_seconds(std::int64_t seconds) {
  const std::string ss = std::to_string(seconds % 60);
  return std::to_string(seconds / 60) + ":" + (ss.size() < 2 ? "0" : "") + ss;
}

}  // namespace

std::string progress_line(std::string_view label, std::int64_t count, std::int64_t total, std::int64_t rate) {
  std::string line(label);
  line += ": " + std::to_string(count) + " of " + std::to_string(total) + " bytes";
  if (total > 0) line += " (" + std::to_string(count * 100 / total) + "%)";
  if (rate > 0) {
    line += ", " + std::to_string(rate) + " bytes/s, ";
    const std::int64_t left = total > count ? total - count : 0;
    // Rounds up: 15359 bytes left at 3840 a second read 0:04, not 0:03.
    line += minutes_and_seconds((left + rate - 1) / rate) + " left";
  }
  return line;
}

ProgressConsole::ProgressConsole(Console& inner, std::int64_t total, std::function<std::int64_t()> now)
    : inner_(inner), total_(total), now_(std::move(now)) {}

void ProgressConsole::out(std::string_view text) {
  std::string_view label;
  std::int64_t count = 0;
  // Pieces passed on here leave the rate's starting point and the last width as they were.
  if (total_ <= 0 || !read_progress(text, &label, &count)) {
    inner_.out(text);
    return;
  }
  const std::int64_t now = now_();
  // -1 marks that no progress has come yet. The first piece only sets the starting point: its
  // elapsed time is 0, so its line shows no rate.
  if (first_count_ < 0) {
    first_count_ = count;
    first_time_ = now;
  }
  const std::int64_t elapsed = now - first_time_;
  const std::int64_t rate = elapsed > 0 ? (count - first_count_) * 1000000 / elapsed : 0;
  std::string line = progress_line(label, count, total_, rate);
  // Taken before the padding, so that blanks added to cover an older line do not count as text to
  // be covered next time.
  const std::size_t width = line.size();
  // A shorter line than the one before leaves none of it behind.
  if (width < last_width_) line.append(last_width_ - width, ' ');
  last_width_ = width;
  inner_.out("\r" + line + " ");
}

std::unique_ptr<Console> uploader_console(const std::vector<std::string>& words) {
  // The caller owns the console it gets, so the standard one is reached through a small forwarding
  // object instead of being handed over.
  struct Standard : Console {
    void out(std::string_view text) override { standard_console().out(text); }
    void err(std::string_view text) override { standard_console().err(text); }
  };
  UploaderSettings settings;
  std::string error;
  std::int64_t size = 0;
  // The order matters: settings.file is examined only after the command line was read as a run,
  // and the length only once a file is named. A failure here prints nothing and just selects plain
  // output.
  if (!dos::standard_output_is_terminal() ||
      read_uploader_command_line(words, &settings, &error) != CommandLineVerdict::run || !settings.file ||
      !dos::file_length(*settings.file, &size, &error) || size <= 0) {
    return std::make_unique<Standard>();
  }
  return std::make_unique<ProgressConsole>(standard_console(), size, dos::monotonic_microseconds);
}

}  // namespace uplink
