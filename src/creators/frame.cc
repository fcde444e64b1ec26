// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/creators/frame.h"

#include "src/common/exit_status.h"
#include "src/creators/names.h"
#include "src/creators/open_or_report.h"

namespace creators {

// Gives the creators their common start: banner and usage line go to the error stream, the
// progress line to the output stream. open_input sets the completed name even when the open fails;
// the message is then already written, and the caller has only to return its status.
void write_banner(const Context& context, const CreatorKind& kind) {
  *context.err << kind.banner << std::flush;
}

int write_usage(const Context& context) {
  *context.err << "usage: " << context.program_path << " filename\n";
  return common::kStatusFailed;
}

bool open_input(const Context& context, const CreatorKind& kind, std::string_view argument,
                std::string* input_name, dos::File* input) {
  *input_name = creators::input_name(argument, kind.default_extension);
  if (!open_or_report(*input_name, dos::OpenMode::read, input, *context.err)) return false;
  *context.out << "Reading " << *input_name << "...\n" << std::flush;
  return true;
}

}  // namespace creators
