// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/launcher/launcher.h"

#include "src/common/exit_status.h"
#include "src/common/line_builder.h"
#include "src/dos/device_registry.h"
#include "src/dos/file.h"

namespace launcher {
namespace {

constexpr std::string_view kConfigurationName = "TELSO.SYS";

// Writes the configuration file whole; false when it could not be opened or
// written, with the message to show. A file cut short is removed, so that no
// later ADDDRV reads half a line.
bool write_configuration(const std::string& path, std::string_view line, std::string* error) {
  dos::File file;
  std::string open_error;
  if (!dos::open_file(path, dos::OpenMode::create, &file, &open_error)) {
    *error = path + ":Can't fileopen.";
    return false;
  }
  if (!file.write_all(line.data(), line.size()) || !file.close()) {
    *error = path + ":Can't write.";
    std::string ignored;
    dos::delete_file(path, &ignored);
    return false;
  }
  return true;
}

// The three commands of one cycle, in order: load, upload, unload.
struct Cycle {
  std::string load;
  std::string upload;
  std::string unload;
};

// The pieces of the cycle's commands that name the kit's own files, quoted once.
struct KitPieces {
  std::string configuration;  // S + "TELSO.SYS"
  std::string uploader;       // P + "TELSOP"
};

bool kit_pieces(std::string_view program_directory, std::string_view scratch_directory, KitPieces* kit,
                std::string* error) {
  const std::string p(program_directory);
  return common::LineBuilder()
             .name(std::string(scratch_directory) + std::string(kConfigurationName))
             .finish(&kit->configuration, error) &&
         common::LineBuilder().name(p + "TELSOP").finish(&kit->uploader, error);
}

// TELSOP takes every word that begins with "-" for an option, and without a
// file it shows its usage and ends with 0, as if it had sent something. So a
// file is never handed to it in a form it could take for an option, and an
// empty name is not handed on at all.
bool make_cycle(const KitPieces& kit, std::string_view file, Cycle* cycle, std::string* error) {
  if (file.empty()) {
    *error = "empty argument: names no file; not sent";
    return false;
  }
  const std::string handed = file.front() == '-' ? ".\\" + std::string(file) : std::string(file);
  if (!common::LineBuilder().text(kit.uploader).text(" ").name(handed).finish(&cycle->upload, error)) {
    return false;
  }
  cycle->load = "ADDDRV " + kit.configuration + " >NUL";
  cycle->unload = "DELDRV >NUL";
  return true;
}

}  // namespace

bool configuration_line(std::string_view program_directory, std::string* line, std::string* error) {
  std::string driver;
  if (!common::LineBuilder().name(std::string(program_directory) + "KOMDRV.EXE").finish(&driver, error)) {
    return false;
  }
  *line = "DEVICE=" + driver + " /b9600 /fr\r\n";
  return true;
}

int run_launcher(const std::vector<std::string>& files, const Host& host) {
  if (files.empty()) {
    host.report("usage: " + host.program_path + " filename");
    return common::kStatusFailed;
  }
  std::string line;
  std::string error;
  // A program directory that cannot stand in a command stops the run before
  // anything is written; a file name that cannot fails alone.
  KitPieces kit;
  if (!configuration_line(host.program_directory, &line, &error) ||
      !kit_pieces(host.program_directory, host.scratch_directory, &kit, &error)) {
    host.report(error);
    return common::kStatusFailed;
  }
  if (!write_configuration(host.scratch_directory + std::string(kConfigurationName), line, &error)) {
    host.report(error);
    return common::kStatusFailed;
  }
  std::vector<std::string> environment;
  if (!host.run.empty()) environment.push_back(std::string(dos::kDriverRunVariable) + "=" + host.run);
  const auto interrupted = [&] { return host.interrupted && host.interrupted(); };
  int status = common::kStatusDone;
  std::size_t sent = 0;
  // The first failure of the link ends the sending: the files after it would
  // each fail the same way, with the same lines.
  const auto stop = [&](const std::string& what, const std::string& check) {
    host.report("sending stopped: " + what + "; " + std::to_string(sent) + " sent, " +
                std::to_string(files.size() - sent) + " not sent, kept for the next run; check " + check);
    return common::kStatusUploadFailed;
  };
  for (const std::string& file : files) {
    if (host.before_cycle) host.before_cycle(static_cast<std::size_t>(&file - files.data()));
    Cycle cycle;
    if (!make_cycle(kit, file, &cycle, &error)) {
      host.report(error);
      status = common::kStatusUploadFailed;
      continue;
    }
    const int loaded = host.runner->run(cycle.load, environment);
    if (interrupted()) {
      host.runner->run(cycle.unload, environment);
      return common::kStatusUploadFailed;
    }
    if (loaded != 0) {
      return stop("the serial link driver KOMDRV.EXE did not load (the line above says why)",
                  "KOMDRV_PORT and that the cable's adapter is plugged in");
    }
    const int uploaded = host.runner->run(cycle.upload, environment);
    // A file the organiser confirmed is recorded, even when Ctrl-C came as
    // its upload ended: the next run must not send it again.
    if (uploaded == 0) {
      ++sent;
      if (host.confirmed) host.confirmed(file);
    }
    host.runner->run(cycle.unload, environment);
    if (interrupted()) return common::kStatusUploadFailed;
    if (uploaded != 0) {
      return stop(file + " did not reach the organiser (the lines above say why)",
                  "that the organiser is on and set to receive an add-in, and the cable");
    }
  }
  return status;
}

}  // namespace launcher
