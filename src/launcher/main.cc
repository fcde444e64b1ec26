// SPDX-License-Identifier: GPL-3.0-or-later
// TELSO FILE...: uploads each file with TELSOP while the serial link driver is
// loaded for it.
#include <cstdio>
#include <string>
#include <vector>

#include "src/common/argument_expansion.h"
#include "src/common/command_runner.h"
#include "src/common/exit_status.h"
#include "src/common/program_help.h"
#include "src/common/program_directory.h"
#include "src/dos/break_key.h"
#include "src/launcher/batch_progress.h"
#include "src/dos/file.h"
#include "src/dos/program_path.h"
#include "src/dos/run_folder.h"
#include "src/dos/terminal.h"
#include "src/launcher/launcher.h"
#include "src/launcher/sent_record.h"

namespace {

// What --help tells about the program.
const common::ProgramHelp kHelp{
    "TELSO", "TELSO FILE...",
    "Sends every FILE to the organiser with TELSOP, each while the serial driver\n"
    "KOMDRV.EXE is loaded for it (ADDDRV before, DELDRV after). The port is the\n"
    "one KOMDRV_PORT names, or the one serial adapter plugged in. Each file that\n"
    "arrived is recorded for the organiser VESKAN_ORGANISER names (default:\n"
    "default), so that veskan sync does not send it again. It ends with status 0\n"
    "when every file arrived, 3 when any did not: the first failure of the link\n"
    "stops the sending, with one line saying how many were sent.\n",
    ""};

int run_telso(int argc, char** argv) {
  launcher::Host host;
  host.interrupted = dos::break_pressed;
  host.program_path = dos::program_path();
  host.program_directory = common::program_directory();
  dos::RunFolder scratch;
  std::string error;
  if (!scratch.create(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return common::kStatusFailed;
  }
  host.scratch_directory = scratch.path();
  // Registered so that it goes with the folder, also on a signal.
  scratch.file("TELSO.SYS");
  common::SystemRunner runner;
  host.runner = &runner;
  host.report = [](std::string_view line) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  };
  const std::vector<std::string> files = common::expand_arguments(argc, argv);
  launcher::BatchProgress progress;
  if (dos::standard_output_is_terminal() && !files.empty()) {
    progress = launcher::batch_progress(files, [](const std::string& file) {
      std::int64_t size = -1;
      std::string why;
      return dos::file_length(file, &size, &why) ? size : -1;
    });
    std::printf("%s\n", progress.total.c_str());
    host.before_cycle = [&progress](std::size_t i) { std::printf("%s\n", progress.lines[i].c_str()); };
  }
  host.run = scratch.path();
  // Everything given is sent, recorded or not: a record that cannot be used
  // is said once, and then the sending goes on without it.
  launcher::SentRecord record;
  if (!files.empty()) {
    if (!record.open(&error)) {
      host.report("TELSO: " + error + "; what is sent now is not recorded");
    } else {
      host.confirmed = [&](const std::string& file) {
        std::string why;
        if (!record.add(file, &why))
          host.report("TELSO: " + why + "; " + file + " was sent but is not recorded");
      };
    }
  }
  return launcher::run_launcher(files, host);
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = common::answer_help_or_version(argc, argv, kHelp)) return *status;
  // A signal ends the command under way (it goes on to it), then the driver
  // is unloaded and the run's folder removed before TELSO ends by it.
  dos::BreakKeyWatch watch;
  const int status = run_telso(argc, argv);
  if (dos::break_pressed()) dos::end_by_break();
  return status;
}
