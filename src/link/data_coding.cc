// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/link/data_coding.h"

#include <array>

namespace uplink {
namespace {

// The coding by table, without a branch on the byte: file data is as likely
// to be any byte as another, and a mispredicted branch for one byte in eight
// cost more than the coding itself. Coding a byte writes its first coded byte
// and the byte itself, and moves on by its coded length: the second byte
// counts only after an escape.
struct Coding {
  std::array<std::uint8_t, 256> first{};
  std::array<std::uint8_t, 256> length{};
};

constexpr Coding make_coding() {
  Coding c;
  for (int b = 0; b < 256; ++b) {
    const bool escaped = (b & 0xE0) == 0xA0;
    c.first[b] = static_cast<std::uint8_t>(escaped ? 0x1B : b < 0x20 ? b + 0xA0 : b);
    c.length[b] = escaped ? 2 : 1;
  }
  return c;
}

constexpr Coding kCoding = make_coding();

// The decoding by table, indexed by the coded byte, plus 256 when the byte
// before it was the escape: what it decodes to, whether it breaks the coding,
// and whether it gives a byte (the escape itself gives none).
struct Decoding {
  std::array<std::uint8_t, 512> value{};
  std::array<std::uint8_t, 512> broken{};
  std::array<std::uint8_t, 512> gives{};
};

constexpr Decoding make_decoding() {
  Decoding d;
  for (int i = 0; i < 512; ++i) {
    const int c = i & 0xFF;
    const bool after_escape = i >= 256;
    const bool escaped_range = (c & 0xE0) == 0xA0;
    d.value[i] = static_cast<std::uint8_t>(after_escape || !escaped_range ? c : c - 0xA0);
    d.broken[i] = after_escape ? !escaped_range : c < 0x20 && c != 0x1B;
    d.gives[i] = !after_escape && c == 0x1B ? 0 : 1;
  }
  return d;
}

constexpr Decoding kDecoding = make_decoding();

}  // namespace

std::size_t code_data_bytes(std::span<const std::uint8_t> bytes, std::uint8_t* out) {
  std::uint8_t* o = out;
  for (const std::uint8_t b : bytes) {
    o[0] = kCoding.first[b];
    o[1] = b;
    o += kCoding.length[b];
  }
  return static_cast<std::size_t>(o - out);
}

bool decode_data_bytes(std::span<const std::uint8_t> coded, std::vector<std::uint8_t>* out) {
  // Room for the most the coding can give, cut to what it gave at the end.
  const std::size_t start = out->size();
  out->resize(start + coded.size());
  std::uint8_t* o = out->data() + start;
  unsigned broken = 0;
  unsigned after_escape = 0;  // 256 after an escape, else 0
  for (const std::uint8_t c : coded) {
    const unsigned i = c | after_escape;
    *o = kDecoding.value[i];
    broken |= kDecoding.broken[i];
    o += kDecoding.gives[i];
    after_escape = c == 0x1B ? 256 : 0;
  }
  // An escape may not end the data.
  broken |= after_escape;
  out->resize(broken != 0 ? start : static_cast<std::size_t>(o - out->data()));
  return broken == 0;
}

}  // namespace uplink
