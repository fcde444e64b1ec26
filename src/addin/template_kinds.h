// SPDX-License-Identifier: GPL-3.0-or-later
// The template add-ins DOCTT040.DAT, RAILT030.DAT and PICTT030.DAT: the file
// name, viewer and regions of each, which the packer's template maker and the
// creators that patch a copy both hold to (docs/addin-format.md).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "src/addin/viewer_image.h"

namespace addin {

struct TemplateKind {
  std::string_view template_name;        // in the program directory
  std::string_view viewer;               // the viewer that runs the add-in
  std::span<const ImageRegion> regions;  // in ascending offset order
};

inline constexpr ImageRegion kTextRegions[] = {{2816, 28000}};
inline constexpr ImageRegion kTimetableRegions[] = {{2720, 162}, {2886, 390}, {3276, 4320}};
inline constexpr ImageRegion kPictureRegions[] = {{1808, 28946}};

inline constexpr TemplateKind kTextTemplate = {"DOCTT040.DAT", "txtread", kTextRegions};
inline constexpr TemplateKind kTimetableTemplate = {"RAILT030.DAT", "rtrain", kTimetableRegions};
inline constexpr TemplateKind kPictureTemplate = {"PICTT030.DAT", "bmpview", kPictureRegions};

inline constexpr const TemplateKind* kTemplates[] = {&kTextTemplate, &kTimetableTemplate, &kPictureTemplate};

// The file length of a template: the end of its last region.
inline std::uint32_t template_length(const TemplateKind& kind) {
  const ImageRegion& last = kind.regions.back();
  return last.offset + last.length;
}

}  // namespace addin
