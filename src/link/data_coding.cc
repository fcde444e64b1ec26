/*
 * Codes and decodes file data one byte at a time, without state kept between calls, so an escape
 * pair must lie whole within one decoded span.
 */
#include "src/link/data_coding.h"

namespace uplink {

std::size_t code_data_bytes(std::span<const std::uint8_t> bytes, std::uint8_t* out) {
  std::size_t m = 0;
  for (const std::uint8_t b : bytes) {
    if (b <= 0x1F) {
      // 0x1B itself becomes 0xBB here, so in coded data 0x1B can only be an escape.
      out[m++] = static_cast<std::uint8_t>(b + 0xA0);
    } else if (b >= 0xA0 && b <= 0xBF) {
      out[m++] = 0x1B;
      out[m++] = b;
    } else {
      out[m++] = b;
    }
  }
  return m;
}

bool decode_data_bytes(std::span<const std::uint8_t> coded, std::vector<std::uint8_t>* out) {
  for (std::size_t i = 0; i < coded.size(); ++i) {
    const std::uint8_t c = coded[i];
    if (c == 0x1B) {
      // The end is tested first, so that the next byte is read only if there is one.
      if (i + 1 == coded.size() || coded[i + 1] < 0xA0 || coded[i + 1] > 0xBF) return false;
      out->push_back(coded[++i]);
    } else if (c < 0x20) {
      return false;
    } else if (c >= 0xA0 && c <= 0xBF) {
      out->push_back(static_cast<std::uint8_t>(c - 0xA0));
    } else {
      out->push_back(c);
    }
  }
  return true;
}

}  // namespace uplink
