// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/picture/pixel_budget.h"

namespace conv {

bool check_pixel_budget(std::uint64_t width, std::uint64_t height, std::string* error) {
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  if (width == 0 || height == 0) {
    *error = "picture of " + size + " pixels has no pixels";
    return false;
  }
  // Both factors are below 2^32 for every format read here; the test keeps the
  // product from overflowing even if one is not.
  if (width > kPixelBudget || height > kPixelBudget / width) {
    *error = "picture of " + size + " pixels is larger than the limit of " + std::to_string(kPixelBudget) +
             " pixels";
    return false;
  }
  return true;
}

}  // namespace conv
