// SPDX-License-Identifier: GPL-3.0-or-later
// What differs between the three creators: names, messages, template and regions.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace creators {

// A stretch of the template copy that a creator writes.
struct Region {
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
};

struct CreatorKind {
  std::string_view program;            // "DOCPAK": the run piece and the packer copy's base
  std::string_view banner;             // written to standard error first
  std::string_view default_extension;  // appended to an input name without a dot
  std::string_view template_name;      // in the program directory
  std::string_view viewer;             // the viewer that runs the add-in
  std::span<const Region> regions;     // in ascending offset order
};

extern const CreatorKind kDocpak;
extern const CreatorKind kRailpak;
extern const CreatorKind kPicpak;

// The file length of a template: the end of its last region.
std::uint32_t template_length(const CreatorKind& kind);

}  // namespace creators
