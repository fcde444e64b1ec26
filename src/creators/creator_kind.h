// SPDX-License-Identifier: GPL-3.0-or-later
// What differs between the three creators: names, messages and the template
// each copies and patches.
#pragma once

#include <string_view>

#include "src/addin/template_kinds.h"

namespace creators {

struct CreatorKind : addin::TemplateKind {
  std::string_view program;            // "DOCPAK": the run piece and the packer copy's base
  std::string_view banner;             // written to standard error first
  std::string_view default_extension;  // appended to an input name without a dot
};

extern const CreatorKind kDocpak;
extern const CreatorKind kRailpak;
extern const CreatorKind kPicpak;

}  // namespace creators
