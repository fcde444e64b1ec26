// SPDX-License-Identifier: GPL-3.0-or-later
// ADDDRV FILE: loads the driver of every DEVICE= line of FILE with the options
// that follow its path.
#include <cstdio>
#include <string>
#include <vector>

#include "src/common/argument_expansion.h"
#include "src/common/program_help.h"
#include "platform/drivers/device_lines.h"
#include "src/dos/device_registry.h"
#include "src/dos/file.h"
#include "platform/drivers/driver_loader.h"

namespace {

// What --help tells about the program.
const common::ProgramHelp kHelp{
    "ADDDRV", "ADDDRV FILE",
    "Loads the driver of every DEVICE= line of the configuration FILE, with the\n"
    "options that follow the driver's path, and keeps a record of what it loaded\n"
    "for DELDRV. TELSO runs it with the TELSO.SYS it writes.\n",
    ""};

// Appends the file to *text in blocks of up to 4096 bytes until a read gives 0. After a read error
// *text keeps the blocks that came before it.
bool read_text(const std::string& path, std::string* text, std::string* error) {
  dos::File file;
  if (!dos::open_file(path, dos::OpenMode::read, &file, error)) return false;
  char buffer[4096];
  while (true) {
    const std::ptrdiff_t n = file.read(buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) {
      *error = path + ": cannot be read";
      return false;
    }
    text->append(buffer, static_cast<std::size_t>(n));
  }
}

// Prints nothing for an empty message, which is how load_drivers reports a driver that has already
// shown its own; the exit status is 1 either way.
int fail(const std::string& message) {
  if (!message.empty()) std::fprintf(stderr, "ADDDRV: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = common::answer_help_or_version(argc, argv, kHelp)) return *status;
  const std::vector<std::string> arguments = common::expand_arguments(argc, argv);
  if (arguments.size() != 1) {
    std::fprintf(stderr, "usage: ADDDRV FILE\n");
    return 1;
  }
  const std::string& path = arguments.front();
  std::string text;
  std::string error;
  if (!read_text(path, &text, &error)) return fail(error);
  std::vector<drivers::DeviceLine> lines;
  if (!drivers::parse_device_lines(text, &lines, &error)) return fail(path + ": " + error);
  if (lines.empty()) return fail(path + ": no DEVICE= line");
  drivers::ProcessDriverStarter starter;
  if (!drivers::load_drivers(lines, dos::DeviceRegistry::for_user(), starter, &error)) {
    return fail(error);
  }
  return 0;
}
