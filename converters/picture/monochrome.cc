// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/picture/monochrome.h"

#include <algorithm>
#include <array>

#include "converters/picture/area_resize.h"

namespace conv {

bool shrink_to_fit(GreyPicture* picture, std::uint32_t max_width, std::uint32_t max_height) {
  const std::uint64_t w = picture->width, h = picture->height;
  if (w <= max_width && h <= max_height) return false;
  // The tighter of the two limits sets the scale; rounding never lets the other
  // side grow past its limit, and neither side drops below one pixel.
  std::uint64_t nw, nh;
  if (w * max_height >= h * max_width) {
    nw = max_width;
    nh = std::clamp<std::uint64_t>((h * max_width + w / 2) / w, 1, max_height);
  } else {
    nh = max_height;
    nw = std::clamp<std::uint64_t>((w * max_height + h / 2) / h, 1, max_width);
  }
  GreyPicture small =
      resize_by_area(*picture, static_cast<std::uint32_t>(nw), static_cast<std::uint32_t>(nh));
  *picture = std::move(small);
  return true;
}

void stretch_contrast(GreyPicture* picture) {
  std::array<std::uint64_t, 256> count{};
  for (const std::uint8_t grey : picture->pixels) ++count[grey];
  const std::uint64_t tail = picture->pixels.size() / 100;
  int low = 0, high = 255;
  for (std::uint64_t seen = count[0]; low < 255 && seen <= tail; seen += count[++low]) {
  }
  for (std::uint64_t seen = count[255]; high > 0 && seen <= tail; seen += count[--high]) {
  }
  // Less than a sixteenth of the range apart: one grey, or nearly.
  if (high - low < 16) return;
  std::array<std::uint8_t, 256> map{};
  for (int g = 0; g < 256; ++g)
    map[g] = static_cast<std::uint8_t>(std::clamp((g - low) * 255 / (high - low), 0, 255));
  for (std::uint8_t& grey : picture->pixels) grey = map[grey];
}

int parting_threshold(const GreyPicture& picture) {
  std::array<std::uint64_t, 256> count{};
  for (const std::uint8_t grey : picture.pixels) ++count[grey];
  int darkest = 0, lightest = 255;
  while (darkest < 255 && count[darkest] == 0) ++darkest;
  while (lightest > 0 && count[lightest] == 0) --lightest;
  if (lightest - darkest < 16) return 0;
  double total = 0, sum = 0;
  for (int g = 0; g < 256; ++g) {
    total += static_cast<double>(count[g]);
    sum += static_cast<double>(g) * static_cast<double>(count[g]);
  }
  // Greys below t are dark; the best t separates the two means most, weighed
  // by how many pixels lie on each side.
  double dark = 0, dark_sum = 0, best = -1;
  int chosen = 0;
  for (int t = darkest + 1; t <= lightest; ++t) {
    dark += static_cast<double>(count[t - 1]);
    dark_sum += static_cast<double>(t - 1) * static_cast<double>(count[t - 1]);
    const double light = total - dark;
    if (dark == 0 || light == 0) continue;
    const double apart = dark_sum / dark - (sum - dark_sum) / light;
    const double between = dark * light * apart * apart;
    if (between > best) {
      best = between;
      chosen = t;
    }
  }
  return chosen;
}

MonoPicture to_monochrome(const GreyPicture& picture, const MonoOptions& options) {
  MonoPicture mono;
  mono.width = (picture.width + 7) / 8 * 8;
  mono.height = picture.height;
  mono.row_bytes = mono.width / 8;
  mono.bits.assign(std::size_t{mono.row_bytes} * mono.height, 0);
  const std::uint32_t w = picture.width;
  // Error rows in sixteenths, with one spare entry on each side. The rows
  // are diffused in turn left to right and right to left (serpentine), so
  // that the error does not pile up along one side into streaks.
  std::vector<int> error_here(w + 2, 0), error_next(w + 2, 0);
  for (std::uint32_t y = 0; y < picture.height; ++y) {
    const std::uint8_t* grey = picture.pixels.data() + std::size_t{y} * w;
    std::uint8_t* out = mono.bits.data() + std::size_t{y} * mono.row_bytes;
    const bool back = options.dither && y % 2 == 1;
    for (std::uint32_t n = 0; n < w; ++n) {
      const std::uint32_t x = back ? w - 1 - n : n;
      const std::size_t at = x + 1, ahead = back ? at - 1 : at + 1, behind = back ? at + 1 : at - 1;
      int value = grey[x];
      if (options.dither) value += error_here[at] / 16;
      const bool black = value < options.threshold;
      if (black) {
        out[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        ++mono.black;
      }
      if (options.dither) {
        const int e = value - (black ? 0 : 255);
        error_here[ahead] += 7 * e;
        error_next[behind] += 3 * e;
        error_next[at] += 5 * e;
        error_next[ahead] += 1 * e;
      }
    }
    if (options.dither) {
      std::swap(error_here, error_next);
      std::fill(error_next.begin(), error_next.end(), 0);
    }
  }
  return mono;
}

}  // namespace conv
