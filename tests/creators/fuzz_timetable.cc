// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the timetable reader, both passes, on any bytes.
#include <cstdint>
#include <cstring>
#include <string>

#include "src/creators/railpak.h"
#include "src/creators/text_lines.h"
#include "src/creators/timetable.h"

// Runs the input through one timetable builder twice, first pass then second, as a file read again
// from its start. The builder outlives both passes, while the read position and the line splitter
// start afresh for each.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  creators::railpak::TimetableBuilder builder;
  std::string echo;
  for (int pass = 0; pass < 2; ++pass) {
    std::size_t at = 0;
    creators::TextLines lines(
        [&](void* buffer, std::size_t n) {
          const std::size_t take = std::min(n, size - at);
          // An empty input may come with a null pointer, which memcpy must not be given even for
          // zero bytes.
          if (take > 0) std::memcpy(buffer, data + at, take);
          at += take;
          return static_cast<std::ptrdiff_t>(take);
        },
        pass == 0 ? creators::railpak::kFirstPassPiece : creators::railpak::kSecondPassPiece, 64);
    std::string piece;
    while (lines.next(&piece)) {
      echo.clear();
      if (pass == 0)
        builder.first_pass(piece, &echo);
      else
        builder.second_pass(piece, &echo);
    }
  }
  return 0;
}
