// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the three template add-ins into the kit directory at build time.
#include <iostream>
#include <string>
#include <vector>

#include "src/dos/file.h"
#include "platform/packer/templates.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_templates KIT_DIRECTORY\n";
    return 1;
  }
  const std::string directory = std::string(argv[1]) + "/";
  for (const addin::TemplateKind* kind : addin::kTemplates) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    const std::string name = directory + std::string(kind->template_name);
    dos::File file;
    if (!packer::make_template(*kind, &bytes, &error) ||
        !dos::open_file(name, dos::OpenMode::create, &file, &error) ||
        !file.write_all(bytes.data(), bytes.size()) || !file.close()) {
      if (error.empty()) error = name + ": cannot be written";
      std::cerr << "make_templates: " << error << '\n';
      dos::delete_file(name, &error);
      return 1;
    }
  }
  return 0;
}
