// SPDX-License-Identifier: GPL-3.0-or-later
// DOCPAK: a Shift-JIS text file cut into 28000-byte blocks, one text reader
// add-in per block.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "src/creators/context.h"

namespace creators::docpak {

inline constexpr std::size_t kBlockSize = 28000;
inline constexpr std::size_t kTitleMax = 119;
inline constexpr std::uint8_t kNoTitleOffset = 255;
inline constexpr std::uint8_t kEndOfText = 0x1A;

struct Arguments {
  std::string file;
  std::uint8_t title_offset = kNoTitleOffset;  // byte of the file the title line starts at
};

// The first word is the option only when it is "/" and one more character; any
// longer word is the file name, so absolute host paths ("/home/me/MEMO.TXT") are
// never taken for an option. False when no file name is given.
bool parse_arguments(std::span<const std::string> args, Arguments* out);

// Takes text bytes into the title line: carriage returns are dropped, 0x1A and
// NUL end the text, the line ends after its line feed or after 119 bytes. True
// once the title is complete; the line feed is not kept.
bool take_title_text(std::string_view chunk, std::string* title);

int run(std::span<const std::string> args, const Context& context);

}  // namespace creators::docpak
