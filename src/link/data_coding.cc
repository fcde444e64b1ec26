// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/link/data_coding.h"

namespace uplink {

// Without a branch on the byte: file data is as likely to be any byte as
// another, and a mispredicted branch for one byte in four cost more than the
// coding itself. The second byte is written whether it counts or not, which
// the room of 2 * n allows.
std::size_t code_data_bytes(std::span<const std::uint8_t> bytes, std::uint8_t* out) {
  std::uint8_t* o = out;
  for (const std::uint8_t b : bytes) {
    const bool low = b < 0x20;
    const bool escaped = (b & 0xE0) == 0xA0;
    o[0] = escaped ? std::uint8_t{0x1B} : static_cast<std::uint8_t>(low ? b + 0xA0 : b);
    o[1] = b;
    o += 1 + (escaped ? 1 : 0);
  }
  return static_cast<std::size_t>(o - out);
}

bool decode_data_bytes(std::span<const std::uint8_t> coded, std::vector<std::uint8_t>* out) {
  // Room for the most the coding can give, cut to what it gave at the end.
  const std::size_t start = out->size();
  out->resize(start + coded.size());
  std::uint8_t* o = out->data() + start;
  bool sound = true;
  for (std::size_t i = 0; i < coded.size(); ++i) {
    const std::uint8_t c = coded[i];
    if (c == 0x1B) {
      if (i + 1 == coded.size() || coded[i + 1] < 0xA0 || coded[i + 1] > 0xBF) {
        sound = false;
        break;
      }
      *o++ = coded[++i];
    } else if (c < 0x20) {
      sound = false;
      break;
    } else {
      *o++ = (c & 0xE0) == 0xA0 ? static_cast<std::uint8_t>(c - 0xA0) : c;
    }
  }
  out->resize(static_cast<std::size_t>(o - out->data()));
  return sound;
}

}  // namespace uplink
