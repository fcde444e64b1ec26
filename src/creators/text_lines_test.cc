// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/creators/text_lines.h"

#include <gtest/gtest.h>

#include <cstring>

namespace creators {
namespace {

// Splits a text held in memory, with a buffer size small enough, where wanted, to force refills
// inside a piece.
std::vector<std::string> pieces(std::string_view text, std::size_t max_piece, std::size_t buffer = 8192) {
  std::size_t at = 0;
  TextLines lines(
      [&](void* b, std::size_t n) {
        // Once the text is used up this is 0, which the reader takes as the end.
        std::size_t take = std::min(n, text.size() - at);
        std::memcpy(b, text.data() + at, take);
        at += take;
        return static_cast<std::ptrdiff_t>(take);
      },
      max_piece, buffer);
  std::vector<std::string> out;
  std::string piece;
  while (lines.next(&piece)) out.push_back(piece);
  EXPECT_FALSE(lines.failed());
  return out;
}

using Pieces = std::vector<std::string>;

TEST(TextLines, DropsCarriageReturnsAndStopsAtEndOfText) {
  EXPECT_EQ(pieces("a\r\nb\r\n", 499), (Pieces{"a\n", "b\n"}));
  // A lone carriage return joins its neighbours, and a last line without a line feed still counts.
  EXPECT_EQ(pieces("a\rb\nlast", 499), (Pieces{"ab\n", "last"}));
  // The literal is split because "\x1ab" would be one hex escape.
  EXPECT_EQ(pieces("a\n\x1a"
                   "b\n",
                   499),
            (Pieces{"a\n"}));
  EXPECT_EQ(pieces("", 499), Pieces{});
}

TEST(TextLines, LongLinesComeInPiecesAcrossBufferRefills) {
  const std::string line(10, 'x');
  EXPECT_EQ(pieces(line + "\n", 4, 3), (Pieces{"xxxx", "xxxx", "xx\n"}));
  // The line feed is the fifth byte, beyond the limit of 4, so it makes a piece of its own.
  EXPECT_EQ(pieces("xxxx\n", 4, 2), (Pieces{"xxxx", "\n"}));
}

}  // namespace
}  // namespace creators
