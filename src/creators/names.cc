// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/creators/names.h"

#include "src/dos/path.h"

namespace creators {
namespace {

// Where the first "." of the last path component is, or npos.
std::size_t base_dot(std::string_view name) { return name.find('.', dos::directory_part_length(name)); }

}  // namespace

std::string input_name(std::string_view argument, std::string_view default_extension) {
  std::string name(argument);
  if (base_dot(name) == std::string_view::npos) name += default_extension;
  return name;
}

std::string output_base(std::string_view input_name, std::string_view suffix) {
  std::string base(input_name.substr(0, base_dot(input_name)));
  base += suffix;
  return base;
}

}  // namespace creators
