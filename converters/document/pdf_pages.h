// SPDX-License-Identifier: GPL-3.0-or-later
// A PDF's pages drawn for the bitmap viewer, for a PDF whose pages hold no text
// (a scan): one grey picture in which each page fills one viewer page.
#pragma once

#include <string>
#include <string_view>

#include "converters/picture/picture.h"

namespace conv {

// The most pages drawn: each costs an add-in and about 9 seconds on the line.
inline constexpr int kMaxDrawnPages = 20;

struct DrawnPages {
  GreyPicture picture;  // the pages, one band of tile rows each, top to bottom
  int drawn = 0;
  int total = 0;  // the PDF's pages
};

// Draws up to kMaxDrawnPages pages, each scaled to the largest size with its
// proportions that one viewer page holds, in the viewer page shape that suits
// the first page (396 x 560 for A4 upright, in 5 x 7 tiles), centred across and from the top of
// a band of that page's height, on white. PICPAK then cuts one add-in from each
// band. False with a message when poppler cannot open or draw the file.
bool draw_pdf_pages(std::string_view file, DrawnPages* pages, std::string* error);

}  // namespace conv
