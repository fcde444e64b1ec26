// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/document/pdf_pages.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include "converters/picture/page_fit.h"

namespace conv {
namespace {

// Draws the first pages of a PDF through poppler into one tall grey picture made of equal bands.
// draw_pdf_pages takes the band's shape from the first page, as measured by shown_size, then
// scales, draws and copies page by page, with page i starting at row band.height * i. Poppler's
// own messages are dropped by quiet, so the caller learns of a failure from the return value and
// error.
void quiet(const std::string&, void*) {}

// The page's size in points as it is shown, turned as the page says.
void shown_size(const poppler::page& page, double* width, double* height) {
  const poppler::rectf box = page.page_rect();
  *width = box.width();
  *height = box.height();
  const auto turn = page.orientation();
  // A quarter turn either way exchanges the sides: a 595 x 842 box is shown as 842 x 595.
  if (turn == poppler::page::landscape || turn == poppler::page::seascape) std::swap(*width, *height);
}

}  // namespace

bool draw_pdf_pages(std::string_view file, DrawnPages* pages, std::string* error) {
  *pages = DrawnPages();
  // The length is passed to poppler as an int, so a larger size would not survive the cast below.
  if (file.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    *error = "PDF file larger than poppler reads (2 GiB)";
    return false;
  }
  poppler::set_debug_error_function(quiet, nullptr);
  const std::unique_ptr<poppler::document> pdf(
      poppler::document::load_from_raw_data(file.data(), static_cast<int>(file.size())));
  if (pdf == nullptr || pdf->is_locked() || pdf->pages() <= 0) {
    *error = pdf == nullptr     ? "damaged PDF file"
             : pdf->is_locked() ? "encrypted PDF file"
                                : "PDF file without pages";
    return false;
  }
  if (!poppler::page_renderer::can_render()) {
    *error = "poppler was built without drawing";
    return false;
  }
  pages->total = pdf->pages();
  const int count = std::min(pages->total, kMaxDrawnPages);
  std::unique_ptr<poppler::page> first(pdf->create_page(0));
  double w = 0, h = 0;
  if (first != nullptr) shown_size(*first, &w, &h);
  // A first page that is missing or has no size falls back to A4 in points.
  const PictureSize band = page_shape_for(w > 0 ? w : 595, h > 0 ? h : 842);
  GreyPicture& picture = pages->picture;
  picture.width = band.width;
  picture.height = band.height * static_cast<std::uint32_t>(count);
  // White from the start, so margins and bands without a drawing need no further work.
  picture.pixels.assign(std::size_t{picture.width} * picture.height, 255);

  poppler::page_renderer renderer;
  renderer.set_render_hints(poppler::page_renderer::antialiasing | poppler::page_renderer::text_antialiasing);
  renderer.set_image_format(poppler::image::format_gray8);
  for (int i = 0; i < count; ++i) {
    const std::unique_ptr<poppler::page> page(pdf->create_page(i));
    // A page that cannot be made leaves its band white and is not counted in drawn; later pages
    // keep their places.
    if (page == nullptr) continue;
    shown_size(*page, &w, &h);
    if (w <= 0 || h <= 0) continue;
    // 72 points an inch: the resolution that makes the page fill the band.
    const double scale = std::min(band.width / w, band.height / h);
    // A 595 x 842 page in a 396 x 560 band gets the smaller ratio, 560 / 842, or about 47.9 dots
    // an inch both ways.
    const poppler::image drawn = renderer.render_page(page.get(), 72 * scale, 72 * scale);
    if (!drawn.is_valid() || drawn.format() != poppler::image::format_gray8) {
      *error = "page " + std::to_string(i + 1) + " could not be drawn";
      return false;
    }
    // Cutting any surplus keeps the copy inside its band and the unsigned subtraction for left
    // from wrapping.
    const auto iw = static_cast<std::uint32_t>(std::min<int>(drawn.width(), static_cast<int>(band.width)));
    const auto ih = static_cast<std::uint32_t>(std::min<int>(drawn.height(), static_cast<int>(band.height)));
    const std::uint32_t left = (band.width - iw) / 2;
    for (std::uint32_t y = 0; y < ih; ++y) {
      const char* row = drawn.const_data() + static_cast<std::size_t>(drawn.bytes_per_row()) * y;
      // Rows are found by bytes_per_row, which may exceed the width; at one byte a pixel, iw is
      // also the byte count.
      std::memcpy(picture.pixels.data() + (std::size_t{band.height} * i + y) * picture.width + left, row, iw);
    }
    ++pages->drawn;
  }
  return true;
}

}  // namespace conv
