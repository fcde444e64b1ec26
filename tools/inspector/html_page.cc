// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/inspector/html_page.h"

#include <cstdio>

#include "src/common/html_escape.h"
#include "src/link/line_time.h"
#include "src/addin/addin_format.h"
#include "src/addin/viewer_image.h"
#include "tools/inspector/render.h"
#include "converters/text/sjis_text.h"

namespace inspector {

using common::html_escape;
namespace {

// Builds the page as one string that html_page starts and the append_ functions extend in place
// through a pointer. html_page first sums the sizes and upload times, writes the head and the
// summary line, then has append_addin write one section per file in the given order. append_addin
// verifies the file, reads the viewer image out of its payload, and by viewer name and region
// count passes the regions to the text, timetable or picture writer. Text taken from the files or
// the folder name goes through html_escape at the point where it joins the markup, so strings
// passed between these functions are still raw.
constexpr std::string_view kStyle = R"(
body { font-family: sans-serif; margin: 2em; background: #f2f2ee; color: #222; }
h1 { white-space: nowrap; overflow: hidden; text-overflow: ellipsis; }
.addin { background: #fff; border: 1px solid #bbb; border-radius: 6px; padding: 1em; margin: 1em 0; }
.addin h2 { margin: 0 0 0.3em; }
.facts { color: #555; margin: 0 0 0.8em; }
.screen { display: inline-block; min-width: 48ch; padding: 0.6em; white-space: pre;
          font-family: monospace; font-size: 14px; line-height: 1.35;
          background: #c7d3b6; color: #111; border: 6px solid #4a4a4a; border-radius: 4px; }
table.timetable { border-collapse: collapse; font-family: monospace; margin-bottom: 0.8em; }
table.timetable th, table.timetable td { border: 1px solid #999; padding: 2px 8px; text-align: left; }
img.page { image-rendering: pixelated; border: 6px solid #4a4a4a; background: #fff;
           height: auto; }
.from { margin: 0 0 0.3em; }
.bad { border-color: #c00; }
.bad .facts { color: #c00; }
)";

// Packs three bytes into a 24-bit group and writes it as four 6-bit digits, with '=' where the
// input has run out. The single byte 0x4D gives the group 0x4D0000, so the digits 19 and 16, then
// padding: "TQ==".
std::string base64(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // The exact final length, since a partial group still takes four characters: 4 bytes give 6 / 3
  // * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16;
    if (n > 1) group |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
    if (n > 2) group |= bytes[i + 2];
    for (std::size_t k = 0; k < 4; ++k) {
      // n bytes fill n + 1 digits, hence k <= n and not k < n.
      out += k <= n ? kDigits[(group >> (18 - 6 * k)) & 63] : '=';
    }
  }
  return out;
}

std::string with_commas(std::uint64_t n) {
  std::string digits = std::to_string(n);
  // Goes from the right, so an insertion never moves a place still to be visited. 28097 has five
  // digits: a comma goes in at 2, giving "28,097", and i = 2 ends the loop. The test i > 3 keeps a
  // three-digit number from getting a leading comma.
  for (std::size_t i = digits.size(); i > 3; i -= 3) digits.insert(i - 3, ",");
  return digits;
}

std::string duration(double seconds) {
  char text[32];
  if (seconds < 10) {
    std::snprintf(text, sizeof text, "%.1f s", seconds);
  } else if (seconds < 60) {
    std::snprintf(text, sizeof text, "%.0f s", seconds);
  } else {
    // Rounded to whole seconds before the split, so that the seconds part stays below 60: 119.6
    // becomes 120 and reads "2 min 0 s", not "1 min 60 s".
    const long whole = static_cast<long>(seconds + 0.5);
    std::snprintf(text, sizeof text, "%ld min %ld s", whole / 60, whole % 60);
  }
  return text;
}

std::string upload_time(std::span<const std::uint8_t> bytes) {
  return duration(uplink::data_line_seconds(bytes, kPreviewSpeed)) + " at " + std::to_string(kPreviewSpeed) +
         " bit/s";
}

// The caller makes sure that at + 3 lies inside b. The casts come before the shifts because a byte
// would otherwise be promoted to a signed int, whose sign bit the top byte can reach.
std::uint32_t big_endian_u32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
         static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

void append_text(std::span<const std::uint8_t> block, std::string* html) {
  *html += "<div class=\"screen\">";
  // The newline goes between lines, not after the last one. The "screen" class keeps white space
  // as it is, so each newline and run of blanks shows on the page.
  bool first = true;
  for (const std::string& line : screen_lines(block, kScreenColumns)) {
    if (!first) *html += '\n';
    *html += html_escape(line);
    first = false;
  }
  *html += "</div>\n";
}

void append_timetable(const Timetable& timetable, std::string* html) {
  if (!timetable.marks.empty()) {
    *html += "<p class=\"marks\">Marks:";
    for (const auto& [number, name] : timetable.marks) {
      *html += " [" + std::to_string(number) + "] " + html_escape(name);
    }
    *html += "</p>\n";
  }
  for (const Timetable::Section& section : timetable.sections) {
    // The first section without a table ends the listing; sections after it are not looked at.
    if (!section.has_table) break;
    *html += "<h3>" + html_escape(section.name) + "</h3>\n<table class=\"timetable\">\n";
    bool any = false;
    for (int hour = 0; hour < 24; ++hour) {
      // An hour without departures gets no row. If no hour has one, `any` stays false and the
      // table says so in a single row.
      if (section.hours[hour].empty()) continue;
      char head[32];
      std::snprintf(head, sizeof head, "<tr><th>%02d</th><td>", hour);
      *html += head;
      for (std::size_t i = 0; i < section.hours[hour].size(); ++i) {
        const Timetable::Departure& d = section.hours[hour][i];
        char minute[8];
        // Departures at 5 and 35 past the hour read "05 35", with the marks of each set directly
        // after its minute.
        std::snprintf(minute, sizeof minute, "%s%02d", i == 0 ? "" : " ", d.minute);
        *html += minute + html_escape(marks_label(d.marks));
      }
      *html += "</td></tr>\n";
      any = true;
    }
    if (!any) *html += "<tr><td>no departures</td></tr>\n";
    *html += "</table>\n";
  }
}

// When the block cannot be rendered, its description takes the place of the picture and the rest
// of the page goes on. Otherwise the size is read back from the PNG itself: after the 8-byte
// signature and the 8 bytes of length and type, the IHDR chunk holds the width at offset 16 and
// the height at 20.
void append_page(std::span<const std::uint8_t> block, const std::string& title, std::string* html) {
  std::vector<std::uint8_t> png;
  std::string error;
  if (!render_page_png(block, &png, &error)) {
    *html += "<p class=\"facts\">" + html_escape(describe_page(block)) + "</p>\n";
    return;
  }
  // The page at twice its size, one pixel of the screen as two by two, but
  // never wider than the window, nor taller than it less the room the page's
  // heading and the add-in's title take above the first picture: a page of
  // 2880 x 80 pixels, or of 80 x 2880, is seen whole. The heading names the
  // folder on one line however long its path (the style above), so that
  // room holds.
  const std::uint32_t width = big_endian_u32(png, 16), height = big_endian_u32(png, 20);
  char fit[160];
  // The 12px are the two 6px borders that the style gives the image. The last term turns the free
  // height into a width by the picture's ratio: 2880 x 80 gives 36.000000. A height of 0 takes the
  // ratio 1.0 to avoid the division.
  std::snprintf(fit, sizeof fit, "width: min(%upx, calc(100%% - 12px), calc((100vh - 16em) * %.6f))",
                2 * width, height == 0 ? 1.0 : static_cast<double>(width) / height);
  *html += "<img class=\"page\" alt=\"picture page of " + html_escape(title) + "\" width=\"" +
           std::to_string(2 * width) + "\" height=\"" + std::to_string(2 * height) + "\" style=\"" + fit +
           "\" src=\"data:image/png;base64," + base64(png) + "\">\n";
}

// The document an add-in came from, as its title names it: the creators title
// a page "NAME page:N" and a text block "NAME -NN". Empty for other titles.
struct Origin {
  // Empty means that the title did not match; append_addin then leaves out the "from" line.
  std::string document;
  std::string part;  // "page 3", "part 00"
};

// Each viewer has its own mark. For txtread, "memo.txt -00" has " -" at 8, which gives the
// document "memo.txt" and the part "part 00".
Origin origin_of(std::string_view viewer, const std::string& title) {
  const auto tail = [&](std::string_view mark, std::string_view word) -> Origin {
    // Searches from the end, so a document name may hold the mark itself: "a -b -01" splits into
    // "a -b" and "01".
    const std::size_t at = title.rfind(mark);
    // A mark at the very start leaves no document name, and one at the very end no part.
    if (at == std::string::npos || at == 0 || at + mark.size() == title.size()) return {};
    const std::string rest = title.substr(at + mark.size());
    if (rest.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz") != std::string::npos) return {};
    return {title.substr(0, at), std::string(word) + " " + rest};
  };
  if (viewer == "bmpview") return tail(" page:", "page");
  if (viewer == "txtread") return tail(" -", "part");
  return {};
}

void append_addin(const AddInFile& file, std::size_t number, std::string* html) {
  addin::AddIn addin;
  std::string error;
  addin::ViewerImage image;
  // The order matters: read_viewer_image needs the payload that verify_addin fills in. Whichever
  // fails leaves its reason in `error`, and the section is closed before the return.
  if (!addin::verify_addin(file.bytes, &addin, &error) ||
      !addin::read_viewer_image(addin.payload, &image, &error)) {
    *html += "<section class=\"addin bad\" id=\"addin-" + std::to_string(number) + "\">\n<h2>" +
             html_escape(file.name) +
             "</h2>\n<p class=\"facts\">not an add-in the organiser can show: " + html_escape(error) +
             "</p>\n</section>\n";
    return;
  }
  // Kept unescaped, because origin_of looks for its marks in the title as it was written.
  const std::string title = conv::sjis_to_utf8(addin.title);
  *html += "<section class=\"addin\" id=\"addin-" + std::to_string(number) + "\" data-viewer=\"" +
           html_escape(addin.viewer) + "\">\n<h2>" +
           (title.empty() ? std::string("(no title)") : html_escape(title)) + "</h2>\n";
  if (const Origin from = origin_of(addin.viewer, title); !from.document.empty()) {
    *html += "<p class=\"from\">from <b class=\"document\">" + html_escape(from.document) + "</b>, " +
             html_escape(from.part) + "</p>\n";
  }
  *html += "<p class=\"facts\">" + html_escape(file.name) + " · viewer " + html_escape(addin.viewer) + " · " +
           with_commas(file.bytes.size()) + " bytes · " + upload_time(file.bytes) + "</p>\n";
  // The qualified name is needed: a plain `region` in here would mean the lambda being declared.
  auto region = [&](std::size_t i) { return inspector::region(addin.payload, image, i); };
  // The region count is tested along with the viewer, so that the indexes used in each branch
  // exist. Any other pairing ends in the line that only names the viewer and the count.
  if (image.viewer == "txtread" && image.regions.size() == 1) {
    append_text(region(0), html);
  } else if (image.viewer == "rtrain" && image.regions.size() == 3) {
    append_timetable(read_timetable(region(0), region(1), region(2)), html);
  } else if (image.viewer == "bmpview" && image.regions.size() == 1) {
    append_page(region(0), title, html);
  } else {
    *html += "<p>a viewer image for " + html_escape(image.viewer) + " with " +
             std::to_string(image.regions.size()) + " regions</p>\n";
  }
  *html += "</section>\n";
}

}  // namespace

std::string html_page(std::string_view folder, const std::vector<AddInFile>& files) {
  std::uint64_t total_bytes = 0;
  double total_seconds = 0;
  // Files that turn out not to be sound count in these totals too, since nothing is verified until
  // the sections are written.
  for (const AddInFile& file : files) {
    total_bytes += file.bytes.size();
    total_seconds += uplink::data_line_seconds(file.bytes, kPreviewSpeed);
  }
  const std::string where = html_escape(folder);
  std::string html = "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n";
  html += "<title>Add-ins in " + where + "</title>\n<style>" + std::string(kStyle) +
          "</style>\n</head>\n<body>\n<h1>Add-ins in " + where + "</h1>\n";
  html += "<p class=\"summary\">" + std::to_string(files.size()) +
          (files.size() == 1 ? " add-in, " : " add-ins, ") + with_commas(total_bytes) + " bytes, about " +
          duration(total_seconds) + " to send at " + std::to_string(kPreviewSpeed) + " bit/s.</p>\n";
  for (std::size_t i = 0; i < files.size(); ++i) append_addin(files[i], i + 1, &html);
  html += "</body>\n</html>\n";
  return html;
}

}  // namespace inspector
