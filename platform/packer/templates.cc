// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/packer/templates.h"

#include <memory>

#include "src/creators/bitmap.h"
#include "src/creators/docpak.h"
#include "src/creators/timetable.h"
#include "src/addin/viewer_image.h"

namespace packer {
namespace {

using addin::TemplateKind;

// What a creator writes for an empty input: the template reads as that document.
struct EmptyContents {
  // Must be exactly as long as the text region (28000 bytes), or make_template refuses it.
  std::vector<std::uint8_t> text =
      std::vector<std::uint8_t>(creators::docpak::kBlockSize, creators::docpak::kEndOfText);
  creators::railpak::Timetable timetable;
  creators::picpak::PageBlock page{};

  // The reader callback supplies no bytes, so page 0 is built from a default bitmap and its
  // geometry alone.
  EmptyContents() {
    creators::picpak::Bitmap none;
    creators::picpak::build_page(
        none, creators::picpak::geometry(none), 0,
        [](std::uint64_t, std::uint8_t*, std::size_t) { return std::size_t{0}; }, &page);
  }

  // Kinds are told apart by address, so pass the shared constants themselves: a copy of
  // kTextTemplate would fall through to the picture page. The spans returned point into this
  // object and are good only while it lives.
  std::vector<std::span<const std::uint8_t>> regions(const TemplateKind& kind) const {
    if (&kind == &addin::kTextTemplate) return {text};
    if (&kind == &addin::kTimetableTemplate)
      return {timetable.section_names, timetable.mark_names, timetable.tables};
    return {page};
  }
};

}  // namespace

bool make_template(const TemplateKind& kind, std::vector<std::uint8_t>* bytes, std::string* error) {
  // Owns the bytes that the spans below view, so it has to outlive the make_viewer_image call,
  // which copies them.
  auto empty = std::make_unique<EmptyContents>();
  const std::vector<std::span<const std::uint8_t>> contents = empty->regions(kind);
  if (contents.size() != kind.regions.size()) {
    *error = "no empty contents for " + std::string(kind.template_name);
    return false;
  }
  std::vector<addin::RegionContent> regions;
  for (std::size_t i = 0; i < contents.size(); ++i) {
    // Contents and regions are paired by index: for the timetable, the three parts must be 162,
    // 390 and 4320 bytes in that order.
    if (contents[i].size() != kind.regions[i].length) {
      *error = std::string(kind.template_name) + ": region " + std::to_string(i) + " has " +
               std::to_string(contents[i].size()) + " bytes, not " + std::to_string(kind.regions[i].length);
      return false;
    }
    regions.push_back({kind.regions[i].offset, contents[i]});
  }
  return addin::make_viewer_image(kind.viewer, regions, bytes, error);
}

}  // namespace packer
