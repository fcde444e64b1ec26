// SPDX-License-Identifier: GPL-3.0-or-later
// veskan: keeps the organiser in step with folders of documents (docs/sync.md).
#include <cstdlib>
#include <iostream>

#include "src/common/help_texts.h"
#include "src/common/program_directory.h"
#include "src/dos/terminal.h"
#include "src/link/uploader_command_line.h"
#include "src/record/record.h"
#include "src/record/sent_document.h"
#include "src/veskan/command_line.h"
#include "src/veskan/record_commands.h"
#include "src/veskan/sync.h"

int main(int argc, char** argv) {
  if (const auto status = common::answer_help_or_version(argc, argv, common::help::veskan)) return *status;
  veskan::CommandLine line;
  std::string error;
  if (!veskan::read_command_line(std::vector<std::string>(argv + 1, argv + argc), &line, &error)) {
    std::cerr << "veskan: " << error << "\n";
    return veskan::kUsage;
  }
  // The name TELSO and FOLMA&TX record under, when none is given.
  if (!line.organiser_given) line.organiser = record::organiser_from_environment();
  if (line.subcommand == veskan::Subcommand::ports) {
    return veskan::run_ports(dos::SerialPortRoots{}, "/proc/locks", std::cout);
  }
  veskan::Surroundings around;
  around.kit_dir = common::program_directory();
  if (const char* port = std::getenv("KOMDRV_PORT")) around.port_variable = port;
  around.progress = dos::standard_output_is_terminal();
  uplink::UploaderSettings settings;
  if (!uplink::apply_limit_variables(uplink::limit_variables_from_environment(), &settings, &error)) {
    std::cerr << "veskan: " << (error.rfind("tarvo: ", 0) == 0 ? error.substr(7) : error);
    return veskan::kUsage;
  }
  around.limits = settings.limits;
  record::Record record;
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
    case veskan::Subcommand::ports:
      break;
  }
  return veskan::kUsage;
}
