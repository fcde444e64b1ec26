// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/inspector/render.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "src/common/little_endian.h"
#include "converters/text/sjis_text.h"
#include "converters/text/shift_jis_wrap.h"

namespace inspector {
namespace {

// Turns the byte regions of an add-in's image into UTF-8 text, timetable listings and PNG
// pictures. Text stays Shift-JIS while it is cut at its padding, split and wrapped, and is
// converted last, so that widths are measured on the stored bytes. A timetable is first read into
// a struct, and the listing is printed from that struct alone. Timetable and page sizes are
// checked before their bytes are read, and no state is kept between calls.
constexpr int kMinutesPerDay = 1440;
// A record is 4 bytes that are skipped and 800 bytes of pixels: 80 rows of 10 bytes, one bit a
// pixel. With the 2-byte column count in front, 36 records take 28946 bytes.
constexpr std::size_t kTiles = 36, kRecord = 804, kTile = 80;

using common::u16_at;

// A name stored as two-byte cells, as Shift-JIS bytes, up to its zero cell.
std::string cells_to_sjis(std::span<const std::uint8_t> cells) {
  std::string out;
  for (std::size_t i = 0; i + 1 < cells.size(); i += 2) {
    if (cells[i] == 0 && cells[i + 1] == 0) break;
    // A one-byte character has a zero first half: 00 41 gives "A", while 8C C3 keeps both bytes.
    if (cells[i] != 0) out += static_cast<char>(cells[i]);
    out += static_cast<char>(cells[i + 1]);
  }
  return out;
}

// The Shift-JIS text of a txtread block, up to its 0x1A padding, without CRs.
std::string block_text(std::span<const std::uint8_t> block) {
  // No second byte of a Shift-JIS character is below 0x40, so a search for 0x1A, CR or LF byte by
  // byte cannot hit the middle of a character.
  auto end = std::find(block.begin(), block.end(), 0x1A);
  std::string sjis;
  for (auto it = block.begin(); it != end; ++it) {
    if (*it != '\r') sjis += static_cast<char>(*it);
  }
  return sjis;
}

}  // namespace

std::string marks_label(std::uint8_t value) {
  if (value == 0) return "";
  if (value < 16) return "[" + std::to_string(value) + "]";
  // The high half comes first: 0x12 gives "[1,2]".
  return "[" + std::to_string(value >> 4) + "," + std::to_string(value & 15) + "]";
}

std::span<const std::uint8_t> region(std::span<const std::uint8_t> image, const addin::ViewerImage& header,
                                     std::size_t i) {
  // The result is a view into the image and must not outlive its bytes. subspan checks no bounds,
  // so the region has to lie inside the image.
  return image.subspan(header.regions[i].offset, header.regions[i].length);
}

std::string render_text(std::span<const std::uint8_t> block) { return conv::sjis_to_utf8(block_text(block)); }

std::vector<std::string> screen_lines(std::span<const std::uint8_t> block, std::size_t columns) {
  const std::string sjis = block_text(block);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < sjis.size()) {
    std::size_t end = sjis.find('\n', start);
    if (end == std::string::npos) end = sjis.size();
    const std::string_view line(sjis.data() + start, end - start);
    for (const std::string& piece : conv::wrap_shift_jis(line, columns, true)) {
      lines.push_back(conv::sjis_to_utf8(piece));
    }
    // Without a final LF, end is the size and this step ends the loop. With one, start lands on
    // the size, so no empty line is added after it.
    start = end + 1;
  }
  return lines;
}

Timetable read_timetable(std::span<const std::uint8_t> section_names,
                         std::span<const std::uint8_t> mark_names, std::span<const std::uint8_t> tables) {
  Timetable timetable;
  for (std::size_t m = 0; m < 15 && 26 * (m + 1) <= mark_names.size(); ++m) {
    const std::string name = cells_to_sjis(mark_names.subspan(26 * m, 26));
    // The number is the name's place, so a nameless mark leaves a gap: names in places 1 and 3
    // give marks 1 and 3.
    if (!name.empty()) timetable.marks.emplace_back(static_cast<int>(m + 1), conv::sjis_to_utf8(name));
  }
  for (std::size_t s = 0; s < 3 && 54 * (s + 1) <= section_names.size(); ++s) {
    Timetable::Section& section = timetable.sections.emplace_back();
    section.name = conv::sjis_to_utf8(cells_to_sjis(section_names.subspan(54 * s, 54)));
    // The tables lie end to end, so section 1 needs 2880 bytes. The section was added before this
    // test and keeps its name even when its table is missing.
    if (tables.size() < kMinutesPerDay * (s + 1)) break;
    section.has_table = true;
    const auto table = tables.subspan(kMinutesPerDay * s, kMinutesPerDay);
    for (int hour = 0; hour < 24; ++hour) {
      for (int minute = 0; minute < 60; ++minute) {
        const std::uint8_t value = table[hour * 60 + minute];
        // 0xFF means no departure, while 0 is a departure without marks. 6:05 stands at index 365.
        if (value != 0xFF) section.hours[hour].push_back({minute, value});
      }
    }
  }
  return timetable;
}

std::string render_timetable(std::span<const std::uint8_t> section_names,
                             std::span<const std::uint8_t> mark_names, std::span<const std::uint8_t> tables) {
  const Timetable timetable = read_timetable(section_names, mark_names, tables);
  std::ostringstream out;
  out << "marks:\n";
  for (const auto& [number, name] : timetable.marks) out << "  " << number << "  " << name << '\n';
  for (std::size_t s = 0; s < timetable.sections.size(); ++s) {
    const Timetable::Section& section = timetable.sections[s];
    out << "section " << s << ": " << section.name << '\n';
    // read_timetable stops at the first section without a table, so this one is the last.
    if (!section.has_table) break;
    int departures = 0;
    for (int hour = 0; hour < 24; ++hour) {
      if (section.hours[hour].empty()) continue;
      char text[8];
      std::snprintf(text, sizeof text, "  %02d:", hour);
      out << text;
      for (const Timetable::Departure& d : section.hours[hour]) {
        std::snprintf(text, sizeof text, " %02d", d.minute);
        out << text << marks_label(d.marks);
        ++departures;
      }
      out << '\n';
    }
    if (departures == 0) out << "  (no departures)\n";
  }
  return out.str();
}

std::string describe_page(std::span<const std::uint8_t> block) {
  const std::uint32_t tc = block.size() >= 2 ? u16_at(block, 0) : 0;
  std::ostringstream out;
  if (tc < 1 || tc > kTiles) {
    out << "page with " << tc << " tile columns: not a page the viewer can show\n";
  } else {
    // The division drops a tile row that is not full: 5 columns give 7 rows, 400 x 560 pixels, and
    // the 36th tile is not counted.
    out << "page of " << tc << " x " << kTiles / tc << " tiles (" << kTile * tc << " x "
        << kTile * (kTiles / tc) << " pixels)\n";
  }
  return out.str();
}

bool render_page_png(std::span<const std::uint8_t> block, std::vector<std::uint8_t>* png,
                     std::string* error) {
  const std::uint32_t tc = block.size() >= 2 ? u16_at(block, 0) : 0;
  // This covers all 36 records, so the loops below can index without further checks, and it keeps
  // tc from being a zero divisor.
  if (block.size() < 2 + kTiles * kRecord || tc < 1 || tc > kTiles) {
    *error = "not a picture page";
    return false;
  }
  // Tile rows after the last one that holds a set bit are left out: a page that
  // its picture does not fill would be mostly blank.
  std::size_t rows = 1;
  for (std::size_t t = 0; t < kTiles; ++t) {
    // The record's first 4 bytes are left out, or a set bit there would count as picture.
    const auto pixels = block.subspan(2 + kRecord * t + 4, kRecord - 4);
    if (std::any_of(pixels.begin(), pixels.end(), [](std::uint8_t b) { return b != 0; })) {
      rows = std::max(rows, t / tc + 1);
    }
  }
  // With 5 columns a set bit in tile 35 gives 8 rows, but only 7 are full; the cap keeps the tile
  // index below 36.
  rows = std::min(rows, kTiles / tc);
  const std::size_t width = kTile * tc, height = kTile * rows;
  std::vector<std::uint8_t> grey(width * height);
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x) {
      const std::size_t t = (y / kTile) * tc + x / kTile;
      const std::uint8_t byte = block[2 + kRecord * t + 4 + 10 * (y % kTile) + (x % kTile) / 8];
      // The highest bit is the leftmost pixel. x % 8 needs no tile offset because 80 is a multiple
      // of 8.
      grey[y * width + x] = (byte >> (7 - x % 8)) & 1 ? 0 : 255;
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_GRAY;
  png_alloc_size_t size = 0;
  // With no buffer, libpng only works out the size needed. The row stride of 0 means rows follow
  // each other without padding.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, grey.data(), 0, nullptr)) {
    *error = image.message;
    return false;
  }
  png->resize(size);
  if (!png_image_write_to_memory(&image, png->data(), &size, 0, grey.data(), 0, nullptr)) {
    *error = image.message;
    return false;
  }
  // The second call sets size to the bytes it wrote, so the vector ends with the image.
  png->resize(size);
  return true;
}

}  // namespace inspector
