/*
 * Repeats the read until the buffer is full, since one read may bring fewer bytes; after an error
 * *got still counts those that came before it.
 */
#include "creators/read_fully.h"

namespace creators {

bool read_fully(dos::File& file, void* buffer, std::size_t n, std::size_t* got) {
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  *got = 0;
  while (*got < n) {
    std::ptrdiff_t r = file.read(bytes + *got, n - *got);
    if (r < 0) return false;
    if (r == 0) break;
    *got += static_cast<std::size_t>(r);
  }
  return true;
}

}  // namespace creators
