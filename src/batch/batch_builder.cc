#include "batch/batch_builder.h"

#include "batch/dispatch.h"
#include "batch/path_pieces.h"
#include "batch/recipes.h"
#include "batch/temporary_names.h"
#include "batch/walk_chain.h"
#include "common/line_builder.h"
#include "dos/path.h"
#include "dos/signal_cleanup.h"

namespace batch {
namespace {

std::string_view own_name(Variant v) { return v == Variant::folma_tx ? "FOLMA&TX" : "FOLMA"; }

void descend(const BuilderSetup& setup, const PathPieces& p, BatchHost* host,
             common::CommandRunner* runner, std::ostream* err) {
  const std::string dir = p.dir + p.last;
  for (const std::string& walking : setup.walk) {
    if (host->same_directory(walking, dir)) {
      *err << dir << ": leads back to a directory being walked; not walked again\n";
      return;
    }
  }
  std::string line, error;
  if (!common::LineBuilder()
           .name(p.program_dir + std::string(own_name(setup.variant)))
           .text(" ")
           .name(dir)
           .text("\\*.*")
           .finish(&line, &error)) {
    *err << error << "\n";
    return;
  }
  std::vector<std::string> chain = setup.walk;
  chain.push_back(dir);
  const std::string walk[] = {std::string(kWalkVariable) + "=" + format_walk_chain(chain)};
  runner->run(line, walk);
}

// FOLMA&TX's upload step. The add-ins are deleted only when TELSO reports that
// every upload succeeded; otherwise they stay, and the user is told so.
void upload(const PathPieces& p, BatchHost* host, common::CommandRunner* runner,
            std::ostream* err) {
  std::string send, remove, error;
  if (!common::LineBuilder()
           .name(p.program_dir + "TELSO")
           .text(" ")
           .name(p.dir)
           .text("*.ADI")
           .finish(&send, &error) ||
      !common::LineBuilder().text("DEL ").name(p.dir).text("*.ADI >NUL").finish(&remove, &error)) {
    *err << error << "\n";
    return;
  }
  if (runner->run(send) == 0) {
    runner->run(remove);
  } else if (host->any_match(p.dir, "*.ADI")) {
    *err << "upload failed: add-ins kept in " << (p.dir.empty() ? "the current directory" : p.dir)
         << "\n";
  }
}

void handle_file(const BuilderSetup& setup, const PathPieces& p, BatchHost* host,
                 common::CommandRunner* runner, std::ostream* err) {
  *err << "\nread " << p.dir << p.base << p.extension << "\n";
  TemporaryNames names(host);
  std::vector<std::string> lines;
  std::string error;
  if (recipe_commands(pick_recipe(p.extension), p, &names, &lines, &error)) {
    // Each was free when chosen: whatever lies there on a signal, the recipe made.
    std::vector<dos::RemoveOnSignal> on_signal;
    for (const std::string& name : names.temporaries()) {
      on_signal.emplace_back(dos::creation_path(name), dos::RemoveOnSignal::Kind::file);
    }
    for (const std::string& line : lines) runner->run(line);
  } else {
    *err << error << "\n";
  }
  if (setup.variant == Variant::folma_tx) upload(p, host, runner, err);
}

}  // namespace

int run_batch_builder(const BuilderSetup& setup, const std::vector<std::string>& arguments,
                      BatchHost* host, common::CommandRunner* runner, std::ostream* err) {
  *err << "\nMulti Add-In creator for VESKAN\n";
  if (arguments.empty()) {
    *err << "usage: " << setup.program_path << " filename\n";
    return 1;
  }
  for (const std::string& argument : arguments) {
    // Split like any other, an empty argument would be walked as "\*.*", the
    // root of the whole disk, which no one asks for that way.
    if (argument.empty()) {
      *err << "empty argument: names no file or folder; skipped\n";
      continue;
    }
    const PathPieces pieces = split_argument(setup.program_path, argument);
    if (pieces.names_directory()) {
      descend(setup, pieces, host, runner, err);
    } else {
      handle_file(setup, pieces, host, runner, err);
    }
  }
  return 0;
}

}  // namespace batch
