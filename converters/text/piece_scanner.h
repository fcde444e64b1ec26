// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a text that arrives in pieces one character at a time, with a character
// cut by the end of a piece carried over to the next.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace conv {

// The length of the run of bytes below 0x80 at the start, eight at a time.
inline std::size_t ascii_run(const unsigned char* p, std::size_t n) {
  std::size_t i = 0;
  for (std::uint64_t w; i + 8 <= n; i += 8) {
    std::memcpy(&w, p + i, 8);
    if ((w & 0x8080808080808080ull) != 0) break;
  }
  while (i < n && p[i] < 0x80) ++i;
  return i;
}

// A step looks at the bytes from a character's start:
//   std::size_t step(const unsigned char* p, std::size_t available, bool at_end)
// and gives how many bytes it took (one character, or a run of them), at least 1;
// or 0 when the character needs more than `available` bytes and the text does not
// end there. A step never gives 0 when at_end, nor when available >= kMaxChar.
class PieceScanner {
 public:
  static constexpr std::size_t kMaxChar = 4;

  template <typename Step>
  void feed(std::string_view piece, Step&& step) {
    const auto* p = reinterpret_cast<const unsigned char*>(piece.data());
    const std::size_t n = piece.size();
    std::size_t i = 0;
    // A character begun in the last piece: complete it from the start of this one.
    while (carried_ > 0) {
      const std::size_t own = carried_;
      const std::size_t added = std::min(n, kMaxChar - own);
      std::memcpy(carry_ + own, p, added);
      const std::size_t took = step(carry_, own + added, false);
      if (took == 0) {  // the piece is too short to complete it
        carried_ = own + added;
        return;
      }
      if (took >= own) {
        i = took - own;
        carried_ = 0;
        break;
      }
      std::memmove(carry_, carry_ + took, own - took);
      carried_ = own - took;
    }
    while (i < n) {
      const std::size_t took = step(p + i, n - i, false);
      if (took == 0) {
        std::memcpy(carry_, p + i, n - i);
        carried_ = n - i;
        return;
      }
      i += took;
    }
  }

  // The text ends: what is carried over is read as its last bytes.
  template <typename Step>
  void finish(Step&& step) {
    while (carried_ > 0) {
      const std::size_t took = std::min(step(carry_, carried_, true), carried_);
      std::memmove(carry_, carry_ + took, carried_ - took);
      carried_ -= took;
    }
  }

 private:
  unsigned char carry_[kMaxChar] = {};
  std::size_t carried_ = 0;
};

}  // namespace conv
