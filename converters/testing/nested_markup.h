// SPDX-License-Identifier: GPL-3.0-or-later
// Markup nested to a given depth, for tests of how deep a reader goes.
#pragma once

#include <cstddef>
#include <string>

namespace conv_fixtures {

// `inside` within `levels` of open ... close.
inline std::string nested(const std::string& open, const std::string& close, std::size_t levels,
                          const std::string& inside) {
  std::string markup;
  for (std::size_t i = 0; i < levels; ++i) markup += open;
  markup += inside;
  for (std::size_t i = 0; i < levels; ++i) markup += close;
  return markup;
}

}  // namespace conv_fixtures
