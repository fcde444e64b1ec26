// SPDX-License-Identifier: GPL-3.0-or-later
// veskan: keeps the organiser in step with folders of documents (docs/sync.md).
#include <cstdlib>
#include <iostream>

#include "src/common/program_help.h"
#include "src/common/program_directory.h"
#include "src/dos/terminal.h"
#include "src/link/uploader_command_line.h"
#include "src/record/record.h"
#include "src/record/sent_document.h"
#include "src/veskan/command_line.h"
#include "src/veskan/record_commands.h"
#include "src/veskan/sync.h"

namespace {

// What --help tells about the program.
const common::ProgramHelp kHelp{
    "veskan",
    "veskan sync [--organiser NAME] [--port DEV] [--all] [--dry-run] [--max-addins N] DIR...\n"
    "veskan status [--organiser NAME] DIR...\n"
    "veskan history [--organiser NAME]\n"
    "veskan forget [--organiser NAME] (DOCUMENT...|--all)\n"
    "veskan ports\n"
    "veskan preview [--organiser NAME] DIR [-o FILE]",
    "Keeps the organiser in step with folders of documents. sync makes the add-ins\n"
    "of every document that is new or changed since the organiser got it, in a\n"
    "folder of its own, and sends those the organiser does not hold, keeping a\n"
    "record of each one it confirmed (docs/sync.md). status tells what sync would\n"
    "do, history what was sent when, forget tells the record that add-ins are no\n"
    "longer on the organiser, ports lists the serial ports, preview writes the page\n"
    "of what sync would send. It ends with status 0 when every document is on the\n"
    "organiser, 1 for a wrong command line, 2 when some documents failed to\n"
    "convert or were not sent, 3 when the sending stopped.\n",
    "  --organiser NAME  the organiser's name in the record (default: VESKAN_ORGANISER,\n"
    "                    else default)\n"
    "  --port DEV        the serial port (default: KOMDRV_PORT, else the only port)\n"
    "  --all             send every document again (for an organiser that was wiped)\n"
    "  --dry-run         say what would be sent and how long it takes; send nothing\n"
    "  --max-addins N    send no document that makes more than N add-ins (default 20)\n"
    "  -o FILE           where preview writes its page (default: standard output)\n"};

}  // namespace

// The steps go from what needs least to what needs most: help, the command line, the port list,
// the environment's limits, and last the record. Each failure returns at once, so a wrong command
// line never gets as far as opening the record. The run_ functions' results become the exit
// status.
int main(int argc, char** argv) {
  // This comes before the command line is read, since read_command_line() knows no --help and
  // would refuse it as an unknown subcommand.
  if (const auto status = common::answer_help_or_version(argc, argv, kHelp)) return *status;
  veskan::CommandLine line;
  std::string error;
  if (!veskan::read_command_line(std::vector<std::string>(argv + 1, argv + argc), &line, &error)) {
    std::cerr << "veskan: " << error << "\n";
    return veskan::kUsage;
  }
  // The name TELSO and FOLMA&TX record under, when none is given.
  if (!line.organiser_given) line.organiser = record::organiser_from_environment();
  // Handled before the limit variables and the record are read, so the ports can be listed even
  // when a limit is malformed or the record cannot be opened.
  if (line.subcommand == veskan::Subcommand::ports) {
    return veskan::run_ports(dos::SerialPortRoots{}, "/proc/locks", std::cout);
  }
  veskan::Surroundings around;
  around.kit_dir = common::program_directory();
  // getenv gives null for an unset variable, which must not be assigned to a string, so
  // port_variable then keeps its initial value.
  if (const char* port = std::getenv("KOMDRV_PORT")) around.port_variable = port;
  around.progress = dos::standard_output_is_terminal();
  uplink::UploaderSettings settings;
  // A malformed limit ends the commands that come this far, even those that send nothing, with the
  // status of a wrong command line.
  if (!uplink::apply_limit_variables(uplink::limit_variables_from_environment(), &settings, &error)) {
    // The uploader's prefix, seven characters with its space, gives way to this program's own
    // name: "tarvo: invalid time limit" becomes "veskan: invalid time limit". Unlike the other
    // messages here, no line end is added.
    std::cerr << "veskan: " << (error.rfind("tarvo: ", 0) == 0 ? error.substr(7) : error);
    return veskan::kUsage;
  }
  around.limits = settings.limits;
  record::Record record;
  // The commands below all take the record, so none can start without it.
  if (!record.open_default(&error)) {
    std::cerr << "veskan: " << error << "\n";
    return veskan::kSendingStopped;
  }
  switch (line.subcommand) {
    case veskan::Subcommand::sync:
      return veskan::run_sync(line, around, record, std::cout, std::cerr);
    case veskan::Subcommand::status:
      return veskan::run_status(line, around, record, std::cout, std::cerr);
    case veskan::Subcommand::history:
      return veskan::run_history(line, record, std::cout, std::cerr);
    case veskan::Subcommand::forget:
      return veskan::run_forget(line, record, std::cout, std::cerr);
    case veskan::Subcommand::preview:
      return veskan::run_preview(line, around, record, std::cout, std::cerr);
    // Already answered above, before the record was opened; the case is here so that the switch
    // names every subcommand.
    case veskan::Subcommand::ports:
      break;
  }
  return veskan::kUsage;
}
