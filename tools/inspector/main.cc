// SPDX-License-Identifier: GPL-3.0-or-later
// adi-inspect: shows an add-in's header, checks its checksum and shows what it
// holds; or writes one HTML page of all the add-ins of a folder.
// Usage: adi-inspect FILE.adi [--png PAGE.png] | adi-inspect --html FOLDER [PAGE.html]
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "src/common/program_help.h"
#include "src/dos/ascii_case.h"
#include "src/dos/directory.h"
#include "src/dos/file.h"
#include "tools/inspector/html_page.h"
#include "src/addin/addin_format.h"
#include "src/addin/viewer_image.h"
#include "tools/inspector/render.h"
#include "converters/text/sjis_text.h"

namespace {

// What --help tells about the program.
const common::ProgramHelp kHelp{
    "adi-inspect", "adi-inspect FILE.adi [--png PAGE.png]\nadi-inspect --html FOLDER [PAGE.html]",
    "Shows an add-in's header (title, viewer, sizes), checks its checksum, and shows\n"
    "what it holds: its text, its timetable or its picture page. It ends with\n"
    "status 1 when the add-in is not sound. With --html it writes one HTML page of\n"
    "every add-in in FOLDER and the folders in it, as the organiser will show them,\n"
    "with the time each takes to send at 38400 bit/s.\n",
    "  --png PAGE.png  also write a picture page as a PNG image\n"
    "  --html FOLDER [PAGE.html]\n"
    "                  write the page of FOLDER's add-ins to PAGE.html (whole or not\n"
    "                  at all), or to standard output\n"};

// Far more than any add-in the kit makes (a text block is 28000 bytes).
constexpr std::int64_t kLargestAddIn = 1 << 20;

bool read_addin(const std::string& path, std::vector<std::uint8_t>* bytes, std::string* error) {
  std::int64_t length = 0;
  if (!dos::file_length(path, &length, error)) return false;
  if (length > kLargestAddIn) {
    *error = path + ": too large to be an add-in (" + std::to_string(length) + " bytes)";
    return false;
  }
  return dos::read_file(path, bytes, error);
}

bool is_addin_name(std::string_view name) {
  return name.size() >= 4 && dos::same_ignoring_case(name.substr(name.size() - 4), ".adi");
}

// The add-ins of `folder` and of the folders in it, in byte order, named
// relative to `folder`. Symbolic links are not followed, as FOLMA follows none
// in its walk: one may lead out of the folder, back up into it or to a folder
// shown already; each is named in one line. A folder nested deeper than any
// real tree ends the walk there.
bool collect_addins(const std::string& folder, const std::string& relative, int depth,
                    std::vector<inspector::AddInFile>* files, std::string* error) {
  std::vector<dos::DirectoryEntry> entries;
  if (!dos::list_directory(folder, &entries, error)) return false;
  for (const dos::DirectoryEntry& entry : entries) {
    const std::string path = folder + "/" + entry.name;
    const std::string shown = relative.empty() ? entry.name : relative + "/" + entry.name;
    if (entry.is_link) {
      std::cerr << "adi-inspect: skipped " << shown << ": a symbolic link, not followed\n";
    } else if (entry.is_directory) {
      if (depth < 16 && !collect_addins(path, shown, depth + 1, files, error)) return false;
    } else if (!entry.is_special && is_addin_name(entry.name)) {
      inspector::AddInFile file{shown, {}};
      if (!read_addin(path, &file.bytes, error)) return false;
      files->push_back(std::move(file));
    }
  }
  return true;
}

// The page of the folder's add-ins, into `page_name` (whole or not at all), or
// on standard output when it is empty.
int write_html(const std::string& folder, const std::string& page_name) {
  std::vector<inspector::AddInFile> files;
  std::string error;
  if (!collect_addins(folder, "", 0, &files, &error)) {
    std::cerr << "adi-inspect: " << error << '\n';
    return 1;
  }
  const std::string page = inspector::html_page(folder, files);
  if (page_name.empty()) {
    std::cout << page;
    std::cout.flush();
    if (std::cout) return 0;
    std::cerr << "adi-inspect: cannot write standard output\n";
    return 1;
  }
  if (!dos::write_file(page_name, std::string_view(page), &error)) {
    std::cerr << "adi-inspect: " << error << '\n';
    return 1;
  }
  std::cout << files.size() << (files.size() == 1 ? " add-in" : " add-ins") << " shown in " << page_name
            << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = common::answer_help_or_version(argc, argv, kHelp)) return *status;
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "--html" && (args.size() == 2 || args.size() == 3)) {
    return write_html(args[1], args.size() == 3 ? args[2] : "");
  }
  std::string png_name;
  if (args.size() == 3 && args[1] == "--png") png_name = args[2];
  if (args.size() != 1 && png_name.empty()) {
    std::cerr << "usage: adi-inspect FILE.adi [--png PAGE.png]\n"
                 "       adi-inspect --html FOLDER [PAGE.html]\n";
    return 2;
  }
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!dos::read_file(args[0], &bytes, &error)) {
    std::cerr << "adi-inspect: " << error << '\n';
    return 1;
  }
  addin::AddIn addin;
  if (!addin::verify_addin(bytes, &addin, &error)) {
    std::cout << args[0] << ": BAD: " << error << '\n';
    return 1;
  }
  char checksum[16];
  std::snprintf(checksum, sizeof checksum, "%08x", addin.checksum);
  std::cout << "file:     " << args[0] << " (" << bytes.size() << " bytes)\n"
            << "format:   version " << addin.version << '\n'
            << "title:    " << conv::sjis_to_utf8(addin.title) << '\n'
            << "viewer:   " << addin.viewer << '\n'
            << "payload:  " << addin.payload.size() << " bytes\n"
            << "checksum: " << checksum << " (good)\n";

  addin::ViewerImage image;
  if (!addin::read_viewer_image(addin.payload, &image, &error)) {
    std::cout << "payload:  " << error << '\n';
    return 1;
  }
  if (!png_name.empty() && image.viewer != "bmpview") {
    std::cerr << "adi-inspect: a " << image.viewer << " add-in holds no picture page\n";
    return 1;
  }
  auto region = [&](std::size_t i) { return inspector::region(addin.payload, image, i); };
  std::cout << '\n';
  if (image.viewer == "txtread" && image.regions.size() == 1) {
    std::cout << inspector::render_text(region(0));
  } else if (image.viewer == "rtrain" && image.regions.size() == 3) {
    std::cout << inspector::render_timetable(region(0), region(1), region(2));
  } else if (image.viewer == "bmpview" && image.regions.size() == 1) {
    std::cout << inspector::describe_page(region(0));
    if (!png_name.empty()) {
      std::vector<std::uint8_t> png;
      if (!inspector::render_page_png(region(0), &png, &error) || !dos::write_file(png_name, png, &error)) {
        std::cerr << "adi-inspect: " << error << '\n';
        return 1;
      }
      std::cout << "rendered to " << png_name << '\n';
    }
  } else {
    std::cout << "a viewer image for " << image.viewer << " with " << image.regions.size() << " regions\n";
  }
  return 0;
}
