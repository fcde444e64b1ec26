// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/addin/viewer_image.h"

#include <algorithm>

#include "src/common/little_endian.h"

namespace addin {
namespace {

using common::put_u16;
using common::put_u32;
using common::u16_at;
using common::u32_at;

// Regions lie after the table, in ascending order, apart.
bool regions_fit(std::span<const ImageRegion> regions, std::uint64_t image_size, std::string* error) {
  // The lowest offset the next region may take, at first the end of the table: 32 for one region,
  // 48 for three. The sums are 64-bit so that offset plus length cannot wrap.
  std::uint64_t free_from = kImageHeaderSize + 8 * std::uint64_t{regions.size()};
  for (const ImageRegion& r : regions) {
    const std::uint64_t end = std::uint64_t{r.offset} + r.length;
    if (r.offset < free_from || end > image_size) {
      *error = "region at " + std::to_string(r.offset) + " (" + std::to_string(r.length) +
               " bytes) does not fit the viewer image";
      return false;
    }
    // Comparing with the previous end alone catches both overlap and wrong order: after 10 bytes
    // at 100 this is 110, so a region at 105 is refused. Regions that touch are accepted.
    free_from = end;
  }
  return true;
}

}  // namespace

bool make_viewer_image(std::string_view viewer, std::span<const RegionContent> regions,
                       std::vector<std::uint8_t>* image, std::string* error) {
  // A name of at most 15 bytes leaves at least one NUL in its 16-byte field. Refusing an empty
  // list also keeps table.back() below valid.
  if (viewer.empty() || viewer.size() >= kImageViewerField || regions.empty() || regions.size() > 0xFFFF) {
    *error = "viewer image needs a viewer name of 1 to 15 characters and 1 to 65535 regions";
    return false;
  }
  std::vector<ImageRegion> table;
  for (const RegionContent& r : regions) {
    table.push_back({r.offset, static_cast<std::uint32_t>(r.bytes.size())});
  }
  // The image ends with the last region listed, and nothing is sorted. For 10-byte regions at 200
  // and then 100 the size is 110, so the first one, ending at 210, is refused.
  const std::uint64_t size = std::uint64_t{table.back().offset} + table.back().length;
  if (!regions_fit(table, size, error)) return false;

  // The zero fill supplies the viewer name's padding and the gaps between regions. The region
  // contents must not point into *image, which is overwritten here.
  image->assign(size, 0);
  std::copy(std::begin(kImageMagic), std::end(kImageMagic), image->begin());
  put_u16(image->data() + 4, kImageVersion);
  put_u16(image->data() + 6, static_cast<std::uint32_t>(table.size()));
  std::copy(viewer.begin(), viewer.end(), image->begin() + 8);
  for (std::size_t i = 0; i < table.size(); ++i) {
    put_u32(image->data() + kImageHeaderSize + 8 * i, table[i].offset);
    put_u32(image->data() + kImageHeaderSize + 8 * i + 4, table[i].length);
    std::copy(regions[i].bytes.begin(), regions[i].bytes.end(), image->begin() + table[i].offset);
  }
  return true;
}

bool read_viewer_image(std::span<const std::uint8_t> image, ViewerImage* out, std::string* error) {
  if (image.size() < kImageHeaderSize ||
      !std::equal(std::begin(kImageMagic), std::end(kImageMagic), image.begin())) {
    *error = "not a viewer image (no image magic)";
    return false;
  }
  const std::uint32_t version = u16_at(image, 4);
  if (version != kImageVersion) {
    *error = "viewer image version " + std::to_string(version) + " is not known";
    return false;
  }
  const std::size_t count = u16_at(image, 6);
  // Checked before any entry is read, as the count comes from the image and may claim up to 65535
  // entries of 8 bytes.
  if (image.size() < kImageHeaderSize + 8 * count) {
    *error = "viewer image ends inside its region table";
    return false;
  }
  const auto* name = reinterpret_cast<const char*>(image.data() + 8);
  // Filled apart from *out, which is replaced only after the regions have passed, so a failure
  // leaves the caller's value as it was.
  ViewerImage result;
  // The search stops at the end of the field, so a field without a NUL gives a 16-character name
  // and reads no further.
  result.viewer.assign(name, std::find(name, name + kImageViewerField, '\0'));
  for (std::size_t i = 0; i < count; ++i) {
    result.regions.push_back(
        {u32_at(image, kImageHeaderSize + 8 * i), u32_at(image, kImageHeaderSize + 8 * i + 4)});
  }
  // The limit here is the real size, so bytes after the last region are accepted, as is a table of
  // no regions.
  if (!regions_fit(result.regions, image.size(), error)) return false;
  *out = std::move(result);
  return true;
}

}  // namespace addin
