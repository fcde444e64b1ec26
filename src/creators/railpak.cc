// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/creators/railpak.h"

#include "src/common/exit_status.h"
#include "src/creators/assembly.h"
#include "src/creators/frame.h"
#include "src/creators/open_or_report.h"
#include "src/creators/text_lines.h"
#include "src/creators/timetable.h"

namespace creators::railpak {
namespace {

using Pass = void (TimetableBuilder::*)(std::string_view, std::string*);

// Feeds the source to one pass of the builder piece by piece. False means a read error; by then
// the pieces before it have already reached the builder and been echoed.
bool read_pass(dos::File& source, std::size_t max_piece, TimetableBuilder& builder, Pass pass,
               std::ostream& out) {
  TextLines lines([&source](void* b, std::size_t n) { return source.read(b, n); }, max_piece);
  std::string piece, echo;
  while (lines.next(&piece)) {
    // The pass appends to echo, so without clearing, earlier echoes would be written again.
    echo.clear();
    (builder.*pass)(piece, &echo);
    out << echo;
  }
  out << std::flush;
  return !lines.failed();
}

}  // namespace

int run(std::span<const std::string> args, const Context& context) {
  write_banner(context, kRailpak);
  if (args.empty()) return write_usage(context);

  std::string input_name;
  dos::File source;
  if (!open_input(context, kRailpak, args[0], &input_name, &source)) return common::kStatusFailed;

  // One builder serves both passes: the first gathers every mark letter before the second looks
  // any up, so a mark may be defined below the times that use it.
  TimetableBuilder builder;
  if (!read_pass(source, kFirstPassPiece, builder, &TimetableBuilder::first_pass, *context.out)) {
    *context.err << input_name << ":Can't read.\n";
    return common::kStatusFailed;
  }
  // The first pass has read to the end, so the file is opened anew to start the second at its
  // first byte.
  source.close();
  if (!open_or_report(input_name, dos::OpenMode::read, &source, *context.err)) return common::kStatusFailed;
  if (!read_pass(source, kSecondPassPiece, builder, &TimetableBuilder::second_pass, *context.out)) {
    *context.err << input_name << ":Can't read.\n";
    return common::kStatusFailed;
  }

  const Timetable& table = builder.timetable();
  const RegionBytes regions[] = {
      {kRailpak.regions[0].offset, table.section_names},
      {kRailpak.regions[1].offset, table.mark_names},
      {kRailpak.regions[2].offset, table.tables},
  };
  switch (assemble_addin(context, kRailpak, input_name, "", table.title, regions)) {
    case AddinOutcome::made:
      return common::kStatusDone;
    case AddinOutcome::not_made:
      return common::kStatusNotMade;
    // Leaves the switch for the same failure status as a read error.
    case AddinOutcome::fatal:
      break;
  }
  return common::kStatusFailed;
}

}  // namespace creators::railpak
