// adi-inspect: shows an add-in's header, checks its checksum and shows what it
// holds. Usage: adi-inspect FILE.adi [--png PAGE.png]
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "common/help_texts.h"
#include "dos/file.h"
#include "packer/addin_format.h"
#include "packer/viewer_image.h"
#include "render.h"
#include "sjis_text.h"

int main(int argc, char** argv) {
  if (const auto status = common::answer_help_or_version(argc, argv, common::help::adi_inspect))
    return *status;
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string png_name;
  if (args.size() == 3 && args[1] == "--png") png_name = args[2];
  if (args.size() != 1 && png_name.empty()) {
    std::cerr << "usage: adi-inspect FILE.adi [--png PAGE.png]\n";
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
            << "title:    " << inspector::sjis_to_utf8(addin.title) << '\n'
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
      if (!inspector::render_page_png(region(0), &png, &error) ||
          !dos::write_file(png_name, png, &error)) {
        std::cerr << "adi-inspect: " << error << '\n';
        return 1;
      }
      std::cout << "rendered to " << png_name << '\n';
    }
  } else {
    std::cout << "a viewer image for " << image.viewer << " with " << image.regions.size()
              << " regions\n";
  }
  return 0;
}
