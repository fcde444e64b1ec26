// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/dos/ascii_case.h"

namespace dos {

std::string ascii_upper(std::string_view text) {
  std::string upper(text);
  // Works byte by byte and never changes the length.
  for (char& c : upper) c = ascii_upper(c);
  return upper;
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
  // Folding keeps lengths, so unequal ones can't match; this also keeps b[i] in range below.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
  }
  return true;
}

}  // namespace dos
