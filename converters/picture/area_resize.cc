// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/picture/area_resize.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace conv {
namespace {

// The source pixels one new pixel covers along one side, and their weights.
struct Span {
  std::uint32_t first = 0;
  std::uint32_t count = 0;
  std::size_t weights = 0;  // offset of its weights in Spans::weights
};

// The weights of all spans lie end to end; a span holds an offset because the vector moves as it
// grows.
struct Spans {
  std::vector<Span> spans;
  std::vector<float> weights;
};

// Cuts a side of `from` pixels into `to` equal stretches; `to` must not be zero. For 3 to 2 the
// scale is 1.5: the first stretch has the weights 2/3 and 1/3, the second 1/3 and 2/3.
Spans spans_for(std::uint32_t from, std::uint32_t to) {
  Spans out;
  out.spans.resize(to);
  const double scale = static_cast<double>(from) / to;
  for (std::uint32_t i = 0; i < to; ++i) {
    const double start = i * scale, end = std::min<double>(from, (i + 1) * scale);
    const auto first = static_cast<std::uint32_t>(start);
    // Rounding up takes in the pixel the end cuts through: an end of 1.5 gives last = 2.
    const auto last = std::min(from, static_cast<std::uint32_t>(std::ceil(end)));
    Span& s = out.spans[i];
    s.first = first;
    s.count = last - first;
    s.weights = out.weights.size();
    for (std::uint32_t k = first; k < last; ++k) {
      const double covered = std::min<double>(k + 1, end) - std::max<double>(k, start);
      // Dividing by the length makes the weights add up to about 1, so an even area keeps its
      // grey.
      out.weights.push_back(static_cast<float>(covered / (end - start)));
    }
  }
  return out;
}

}  // namespace

// Averages along the rows, then down the columns. This equals weighing by covered area, as a
// pixel's share is the product of its two shares. Floats between the passes put off rounding to
// the end.
GreyPicture resize_by_area(const GreyPicture& picture, std::uint32_t width, std::uint32_t height) {
  const std::uint32_t w = picture.width, h = picture.height;
  const Spans across = spans_for(w, width), down = spans_for(h, height);
  // Rows first: every source row shrinks to the new width.
  std::vector<float> rows(std::size_t{h} * width);
  for (std::uint32_t y = 0; y < h; ++y) {
    const std::uint8_t* in = picture.pixels.data() + std::size_t{y} * w;
    float* out = rows.data() + std::size_t{y} * width;
    for (std::uint32_t x = 0; x < width; ++x) {
      const Span& s = across.spans[x];
      const float* weight = across.weights.data() + s.weights;
      float sum = 0;
      for (std::uint32_t k = 0; k < s.count; ++k) sum += weight[k] * in[s.first + k];
      out[x] = sum;
    }
  }
  GreyPicture small;
  small.width = width;
  small.height = height;
  small.pixels.resize(std::size_t{width} * height);
  std::vector<float> sum(width);
  for (std::uint32_t y = 0; y < height; ++y) {
    const Span& s = down.spans[y];
    const float* weight = down.weights.data() + s.weights;
    std::fill(sum.begin(), sum.end(), 0.0f);
    for (std::uint32_t k = 0; k < s.count; ++k) {
      const float* row = rows.data() + std::size_t{s.first + k} * width;
      for (std::uint32_t x = 0; x < width; ++x) sum[x] += weight[k] * row[x];
    }
    std::uint8_t* out = small.pixels.data() + std::size_t{y} * width;
    for (std::uint32_t x = 0; x < width; ++x) {
      out[x] = static_cast<std::uint8_t>(std::clamp(std::lround(sum[x]), 0L, 255L));
    }
  }
  return small;
}

}  // namespace conv
