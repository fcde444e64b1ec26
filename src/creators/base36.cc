// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/creators/base36.h"

#include <algorithm>

namespace creators {
namespace {

// Writes numbers in base 36: base36 gathers remainders, lowest digit first, then reverses them;
// block_suffix appends one digit to its result.
char digit(std::uint64_t d) { return static_cast<char>(d < 10 ? '0' + d : 'a' + (d - 10)); }

}  // namespace

std::string base36(std::uint64_t n) {
  std::string digits;
  // The body runs once even for 0, giving "0".
  do {
    digits.push_back(digit(n % 36));
    n /= 36;
  } while (n != 0);
  std::reverse(digits.begin(), digits.end());
  return digits;
}

std::string block_suffix(std::uint64_t n) { return base36(n / 36) + digit(n % 36); }

}  // namespace creators
